/*
 * Writes a PlayerData stream record by record: header, library, class description, member values
 * in declared order, then the end mark. Names, ids and members are taken as given and not checked,
 * so a test can also ask for streams that a reader must refuse.
 */
#include "tests/save_file/peer_stream.h"

#include <bit>

namespace velmaro::testing {

namespace {

class Bytes {
 public:
  void u8(std::uint8_t value) { bytes_.push_back(value); }
  // Low byte first. The cast to unsigned makes the shift work on the plain bits, so -1 becomes
  // four bytes of 0xFF.
  void i32(std::int32_t value) {
    for (int shift = 0; shift < 32; shift += 8) {
      u8(static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> shift));
    }
  }
  void f32(float value) { i32(std::bit_cast<std::int32_t>(value)); }
  // The length goes first, seven bits a byte from the low end, with the high bit set while more
  // follow: 300 becomes 0xAC 0x02. An empty text is a single 0.
  void text(const std::string& value) {
    for (std::size_t length = value.size();; length >>= 7) {
      if (length < 0x80) {
        u8(static_cast<std::uint8_t>(length));
        break;
      }
      u8(static_cast<std::uint8_t>(length | 0x80));
    }
    bytes_.insert(bytes_.end(), value.begin(), value.end());
  }
  std::vector<std::uint8_t> take() { return std::move(bytes_); }

 private:
  std::vector<std::uint8_t> bytes_;
};

float single_named(const PlayerData& record, const std::string& name) {
  if (name == "x") return record.x;
  if (name == "y") return record.y;
  if (name == "z") return record.z;
  if (name == "r") return record.r;
  // An extra or misspelt member still needs four bytes of value, or the rest of the stream would
  // shift.
  return 0;
}

}  // namespace

std::vector<std::uint8_t> build_peer_stream(const PeerStream& stream) {
  Bytes out;
  out.u8(0);
  out.i32(stream.root_id);
  out.i32(-1);
  out.i32(1);
  out.i32(0);

  out.u8(12);
  out.i32(stream.library_id);
  out.text(stream.library_name);

  out.u8(5);
  out.i32(stream.root_id);
  out.text(stream.class_name);
  out.i32(static_cast<std::int32_t>(stream.members.size()));
  for (const auto& name : stream.members) out.text(name);
  for (const auto& name : stream.members) out.u8(name == "l" ? 1 : 0);
  // Only the Single members carry a second type byte; a String has none.
  for (const auto& name : stream.members) {
    if (name != "l") out.u8(11);
  }
  out.i32(stream.library_id);

  for (const auto& name : stream.members) {
    if (name != "l") {
      out.f32(single_named(stream.record, name));
    } else if (stream.record.l) {
      out.u8(6);
      out.i32(stream.level_id);
      out.text(*stream.record.l);
    } else {
      out.u8(10);
    }
  }
  out.u8(11);
  return out.take();
}

}  // namespace velmaro::testing
