// MS-NRBF streams built byte by byte, independently of the game's writer, in the shapes a
// .NET peer may write them: other ids and library names, members declared in another order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "save_travel/player_data.h"

namespace velmaro::testing {

struct PeerStream {
  std::int32_t root_id = 1;
  std::int32_t library_id = 2;
  std::int32_t level_id = 3;
  std::string library_name = "Peer";
  std::string class_name = "PlayerData";
  // Declared order. "l" is a String member; any other name is a Single, valued from the
  // record's field of that name, or 0.
  std::vector<std::string> members = {"x", "y", "z", "r", "l"};
  PlayerData record;
};

std::vector<std::uint8_t> build_peer_stream(const PeerStream& stream);

// Offsets in a stream built with the default ids and the 4-byte library name "Peer".
inline constexpr std::size_t kPeerMemberCountAt = 43;
inline constexpr std::size_t kPeerMemberNamesAt = 47;

}  // namespace velmaro::testing
