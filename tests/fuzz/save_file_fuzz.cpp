// Feeds arbitrary bytes to the save file reader. Besides not crashing, leaking or reading out
// of bounds, whatever it accepts must write and read back to the same record.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>

#include "save_travel/player_data_format.h"
#include "save_travel/save_file_error.h"

namespace {

bool same_bits(float a, float b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

bool same_record(const velmaro::PlayerData& a, const velmaro::PlayerData& b) {
  return same_bits(a.x, b.x) && same_bits(a.y, b.y) && same_bits(a.z, b.z) && same_bits(a.r, b.r) &&
         a.l == b.l;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  velmaro::PlayerData record;
  try {
    record = velmaro::read_player_data(std::span<const std::uint8_t>(data, size));
  } catch (const velmaro::SaveFileError&) {
    return 0;
  }
  const auto rewritten = velmaro::write_player_data(record, "Fuzz");
  if (!same_record(velmaro::read_player_data(rewritten), record)) std::abort();
  return 0;
}
