// The save file's bytes: one PlayerData object as an MS-NRBF stream.
//
//   SerializationHeaderRecord  root object 1, format version 1.0
//   BinaryLibrary              library 2, the library name the caller gives
//   ClassWithMembersAndTypes   object 1 "PlayerData": x, y, z, r (Single), l (String)
//   x, y, z, r                 four little-endian IEEE 754 singles
//   BinaryObjectString 3 | ObjectNull   the level name, or none
//   MessageEnd
//
// The reader also takes a stream of the same shape from a .NET peer: any library name and
// ids, and the five members declared in any order, their values following in that order.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "save_travel/player_data.h"

namespace velmaro {

// Throws std::invalid_argument when the library name or the level name is not UTF-8, or
// is too long for a length prefix.
std::vector<std::uint8_t> write_player_data(const PlayerData& record,
                                            std::string_view library_name);

// Throws SaveFileError, naming the byte offset and what was expected there, for anything
// but one PlayerData stream that fills the bytes exactly.
PlayerData read_player_data(std::span<const std::uint8_t> bytes);

}  // namespace velmaro
