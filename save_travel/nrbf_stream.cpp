/*
 * Writes and reads the primitive values of a binary stream: little-endian 32-bit integers, floats
 * as their bits, and UTF-8 strings behind a variable-length byte count. The Writer appends to its
 * buffer; the Reader's calls all draw their bytes through take, which checks the bounds and moves
 * the offset on. Calls must therefore follow the order in which the values were written. Bad input
 * ends in a SaveFileError carrying the offset of the problem.
 */
#include "save_travel/nrbf_stream.h"

#include <cstring>
#include <nlohmann/json.hpp>

#include "save_travel/save_file_error.h"
#include "save_travel/utf8.h"

namespace velmaro::nrbf {

namespace {

constexpr std::size_t kMaxLengthPrefixBytes = 5;
constexpr std::size_t kQuotedBytes = 40;

std::string hex_byte(std::uint8_t value) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  return std::string("0x") + kDigits[value >> 4] + kDigits[value & 0xF];
}

}  // namespace

void Writer::int32(std::int32_t value) {
  const auto bits = static_cast<std::uint32_t>(value);
  // Lowest byte first, whatever the machine's own order: 300 is written as 2C 01 00 00.
  for (int shift = 0; shift < 32; shift += 8) byte(static_cast<std::uint8_t>(bits >> shift));
}

// The bits of a float as an int32 and back (std::bit_cast is missing from the web's C++ library).
void Writer::single(float value) {
  std::int32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  int32(bits);
}

void Writer::string(std::string_view text) {
  auto length = text.size();
  // Seven bits a byte, least significant group first; the high bit says another byte follows.
  while (length >= 0x80) {
    // The cast keeps the low eight bits and the OR sets the top one: a length of 300 goes out as
    // AC, then 02.
    byte(static_cast<std::uint8_t>(length | 0x80));
    length >>= 7;
  }
  // Below 0x80 here, so its high bit is clear and ends the prefix; empty text is a single zero
  // byte.
  byte(static_cast<std::uint8_t>(length));
  bytes_.insert(bytes_.end(), text.begin(), text.end());
}

// Checks before moving, so a failed read leaves the offset at its start. The result is a view into
// the reader's data, not a copy.
std::span<const std::uint8_t> Reader::take(std::size_t count, std::string_view what) {
  if (bytes_left() < count) {
    const std::string found =
        bytes_left() == 0 ? "the end of the data" : "only " + std::to_string(bytes_left());
    fail(offset_, "expected " + std::string(what) + " (" + std::to_string(count) +
                      (count == 1 ? " byte" : " bytes") + "), found " + found);
  }
  const auto taken = bytes_.subspan(offset_, count);
  offset_ += count;
  return taken;
}

std::uint8_t Reader::byte(std::string_view what) {
  return take(1, what)[0];
}

std::int32_t Reader::int32(std::string_view what) {
  const auto bytes = take(4, what);
  std::uint32_t bits = 0;
  for (int i = 3; i >= 0; --i) bits = (bits << 8) | bytes[static_cast<std::size_t>(i)];
  return static_cast<std::int32_t>(bits);
}

float Reader::single(std::string_view what) {
  const std::int32_t bits = int32(what);
  float value = 0;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

std::size_t Reader::string_length(std::string_view what) {
  // Kept so that errors point at the first byte of the prefix rather than past it.
  const std::size_t start = offset_;
  std::size_t length = 0;
  for (std::size_t index = 0; index < kMaxLengthPrefixBytes; ++index) {
    const std::uint8_t part = byte("the length prefix of " + std::string(what));
    // Undoes the writer's split: AC 02 gives 44 + (2 << 7) = 300.
    length |= static_cast<std::size_t>(part & 0x7F) << (7 * index);
    if ((part & 0x80) == 0) {
      // Five groups of seven bits can carry more than a string's limit, so the value needs its own
      // test.
      if (length > kMaxStringBytes) {
        fail(start, "expected a length of at most 2147483647 bytes for " + std::string(what) +
                        ", found " + std::to_string(length));
      }
      return length;
    }
  }
  // Reached when the fifth byte still announces another.
  fail(start, "expected a length prefix of at most 5 bytes for " + std::string(what));
}

std::string Reader::string(std::string_view what) {
  const std::size_t start = offset_;
  const std::size_t length = string_length(what);
  // Tested ahead of take so that the error names the prefix's offset, and so that a false length
  // is refused before any text is allocated.
  if (length > bytes_left()) {
    fail(start, "expected " + std::to_string(length) + " bytes of " + std::string(what) +
                    ", found only " + std::to_string(bytes_left()));
  }
  const auto bytes = take(length, what);
  std::string text(bytes.begin(), bytes.end());
  if (const auto bad = find_invalid_utf8(text)) {
    // The offset is already past the text, so going back by length finds its start: at offset 15
    // with length 5, a bad byte at index 2 lies at 12.
    fail(offset_ - length + *bad,
         "expected UTF-8 text in " + std::string(what) + ", found byte " + hex_byte(bytes[*bad]));
  }
  return text;
}

// Throws in every case; string_length relies on this, as it ends in a call to fail with no return
// after it.
void Reader::fail(std::size_t offset, const std::string& problem) {
  throw SaveFileError(offset, problem);
}

// The JSON dump adds the quotes and escapes control characters, keeping a message on one line.
// Cutting at 40 bytes may split a character, and the replace handler stops dump from throwing on
// the broken piece.
std::string quoted(std::string_view text) {
  const bool cut = text.size() > kQuotedBytes;
  const nlohmann::json value = std::string(text.substr(0, kQuotedBytes));
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + (cut ? "..." : "");
}

}  // namespace velmaro::nrbf
