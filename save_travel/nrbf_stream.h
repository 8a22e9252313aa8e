// The MS-NRBF building blocks the save file is made of: record type tags, little-endian
// 32-bit integers and floats, and length-prefixed UTF-8 strings. The reader checks every
// length against the bytes left before it allocates, and names the byte offset of a fault.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velmaro::nrbf {

enum class RecordType : std::uint8_t {
  SerializedStreamHeader = 0,
  ClassWithMembersAndTypes = 5,
  BinaryObjectString = 6,
  ObjectNull = 10,
  MessageEnd = 11,
  BinaryLibrary = 12,
};

enum class BinaryType : std::uint8_t {
  Primitive = 0,
  String = 1,
};

enum class PrimitiveType : std::uint8_t {
  Single = 11,
};

// The longest string a length prefix can announce.
inline constexpr std::size_t kMaxStringBytes = 0x7fffffff;

// Appends to a growing byte stream.
class Writer {
 public:
  void byte(std::uint8_t value) { bytes_.push_back(value); }
  void record(RecordType type) { byte(static_cast<std::uint8_t>(type)); }
  void int32(std::int32_t value);
  void single(float value);
  // The caller has checked that text is UTF-8 of at most kMaxStringBytes.
  void string(std::string_view text);

  std::vector<std::uint8_t> take() { return std::move(bytes_); }

 private:
  std::vector<std::uint8_t> bytes_;
};

// Reads a byte stream front to back. Every read names what it reads ("LibraryId"), which
// a SaveFileError for a stream that ends early or holds a bad value repeats.
class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  std::size_t offset() const { return offset_; }
  std::size_t bytes_left() const { return bytes_.size() - offset_; }

  std::uint8_t byte(std::string_view what);
  std::int32_t int32(std::string_view what);
  float single(std::string_view what);
  // A LengthPrefixedString holding well-formed UTF-8.
  std::string string(std::string_view what);

  // Throws a SaveFileError at the given offset.
  [[noreturn]] static void fail(std::size_t offset, const std::string& problem);

 private:
  std::span<const std::uint8_t> take(std::size_t count, std::string_view what);
  std::size_t string_length(std::string_view what);

  std::span<const std::uint8_t> bytes_;
  std::size_t offset_ = 0;
};

// A string from the stream as it goes into an error message: quoted, escaped, and cut
// short when long, so that no file can put control characters or pages of text in it.
std::string quoted(std::string_view text);

}  // namespace velmaro::nrbf
