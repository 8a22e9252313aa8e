/*
 * Writes and reads a PlayerData as a fixed sequence of records: header, library, class
 * description, values and end marker. The writer uses constant ids and the order of kMembers. The
 * reader accepts other positive ids and any member order, but is strict about the rest: the ids
 * from the header and library are checked against the class record, and read_class returns the
 * declared order in which the values must then be read. A deviation throws through Reader::fail
 * with an offset into the data.
 */
#include "save_travel/player_data_format.h"

#include <array>
#include <optional>
#include <stdexcept>
#include <string>

#include "save_travel/nrbf_stream.h"
#include "save_travel/utf8.h"

namespace velmaro {

namespace {

using nrbf::BinaryType;
using nrbf::PrimitiveType;
using nrbf::Reader;
using nrbf::RecordType;

constexpr std::string_view kClassName = "PlayerData";
// The ids the writer uses. They must be positive, and the level's must differ from the root's, or
// the reader would reject the file.
constexpr std::int32_t kRootObjectId = 1;
constexpr std::int32_t kLibraryId = 2;
constexpr std::int32_t kLevelObjectId = 3;
constexpr std::int32_t kNoHeaders = -1;
constexpr std::int32_t kMajorVersion = 1;
constexpr std::int32_t kMinorVersion = 0;

// Ties a member's stored name to its type in the stream and to the field that holds it.
struct Member {
  std::string_view name;
  BinaryType type;
  float PlayerData::*single;  // null for the level name
};

// This order is the order written. The reader identifies members by their address in this array,
// so each name must stand here once.
constexpr std::array<Member, 5> kMembers = {{
    {"x", BinaryType::Primitive, &PlayerData::x},
    {"y", BinaryType::Primitive, &PlayerData::y},
    {"z", BinaryType::Primitive, &PlayerData::z},
    {"r", BinaryType::Primitive, &PlayerData::r},
    {"l", BinaryType::String, nullptr},
}};

std::string member_label(const Member& member) {
  return "member \"" + std::string(member.name) + "\"";
}

// Refuses text that the reader would refuse on load, so that a bad name fails the save instead of
// producing an unreadable file.
void check_writable_text(std::string_view text, std::string_view what) {
  if (text.size() > nrbf::kMaxStringBytes) {
    throw std::invalid_argument(std::string(what) + " is longer than 2147483647 bytes");
  }
  if (const auto bad = find_invalid_utf8(text)) {
    throw std::invalid_argument(std::string(what) + " is not valid UTF-8 (byte " +
                                std::to_string(*bad) + ")");
  }
}

void expect_record(Reader& in, RecordType expected, std::string_view name) {
  // Taken before the read, so the error names the offset of the tag itself and not of the byte
  // after it.
  const std::size_t at = in.offset();
  const auto found = in.byte("the " + std::string(name) + " record type");
  if (found != static_cast<std::uint8_t>(expected)) {
    Reader::fail(at, "expected " + std::string(name) + " (" +
                         std::to_string(static_cast<int>(expected)) + "), found record type " +
                         std::to_string(found));
  }
}

// The text in why follows the expected value directly, so callers begin it with a space: "expected
// ObjectId 1 (the RootId), found 4".
void expect_int32(Reader& in, std::string_view what, std::int32_t expected,
                  std::string_view why = {}) {
  const std::size_t at = in.offset();
  const std::int32_t found = in.int32(what);
  if (found != expected) {
    Reader::fail(at, "expected " + std::string(what) + " " + std::to_string(expected) +
                         std::string(why) + ", found " + std::to_string(found));
  }
}

std::int32_t read_positive_id(Reader& in, std::string_view what) {
  const std::size_t at = in.offset();
  const std::int32_t id = in.int32(what);
  if (id <= 0) {
    Reader::fail(at, "expected a positive " + std::string(what) + ", found " + std::to_string(id));
  }
  return id;
}

// Returns the root object's id.
std::int32_t read_header(Reader& in) {
  expect_record(in, RecordType::SerializedStreamHeader, "SerializationHeaderRecord");
  // Not compared with kRootObjectId: any positive id will do, provided the class record repeats
  // it.
  const std::int32_t root_id = read_positive_id(in, "RootId");
  expect_int32(in, "HeaderId", kNoHeaders);
  expect_int32(in, "MajorVersion", kMajorVersion);
  expect_int32(in, "MinorVersion", kMinorVersion);
  return root_id;
}

// Returns the library's id; its name may be anything.
std::int32_t read_library(Reader& in) {
  expect_record(in, RecordType::BinaryLibrary, "BinaryLibrary");
  const std::int32_t library_id = read_positive_id(in, "LibraryId");
  // The result is dropped, but the read is needed to move past the name, and it still checks the
  // length and the UTF-8.
  in.string("the LibraryName");
  return library_id;
}

// Returns the members in the order the stream declares them.
std::vector<const Member*> read_class(Reader& in, std::int32_t root_id, std::int32_t library_id) {
  expect_record(in, RecordType::ClassWithMembersAndTypes, "ClassWithMembersAndTypes");
  expect_int32(in, "ObjectId", root_id, " (the RootId)");

  const std::size_t name_at = in.offset();
  const std::string class_name = in.string("the class name");
  if (class_name != kClassName) {
    Reader::fail(name_at, "expected class name \"PlayerData\", found " + nrbf::quoted(class_name));
  }

  const std::size_t count_at = in.offset();
  const std::int32_t count = in.int32("MemberCount");
  // A negative count would skip the loop below. Counts from 0 to 4 pass here and fail in the
  // missing-member check, which can say which member is absent.
  if (count < 0) {
    Reader::fail(count_at, "expected MemberCount 5, found " + std::to_string(count));
  }
  // Every name must be a distinct member of PlayerData, so a count above five fails on a
  // name long before it could make this list grow.
  std::vector<const Member*> declared;
  for (std::int32_t index = 0; index < count; ++index) {
    const std::size_t at = in.offset();
    const std::string name = in.string("a member name");
    const Member* member = nullptr;
    for (const Member& candidate : kMembers) {
      if (candidate.name == name) member = &candidate;
    }
    if (member == nullptr) {
      Reader::fail(at, "expected a member of PlayerData (x, y, z, r, l), found extra member " +
                           nrbf::quoted(name));
    }
    for (const Member* earlier : declared) {
      if (earlier == member)
        Reader::fail(at, "expected each member once, found " + member_label(*member) + " again");
    }
    declared.push_back(member);
  }
  // The declared members are already known to be distinct, so passing this check means the list
  // holds exactly the entries of kMembers, in stream order.
  for (const Member& member : kMembers) {
    bool found = false;
    for (const Member* present : declared) found = found || present == &member;
    if (!found) {
      Reader::fail(count_at, "expected " + member_label(member) +
                                 " among the member names, found it missing");
    }
  }

  // The type bytes follow the declared order, not that of kMembers. In a file that declares l
  // first, the first byte here must be 1.
  for (const Member* member : declared) {
    const std::size_t at = in.offset();
    const auto found = in.byte("the BinaryTypeEnum of " + member_label(*member));
    if (found != static_cast<std::uint8_t>(member->type)) {
      const bool primitive = member->type == BinaryType::Primitive;
      Reader::fail(at, std::string("expected BinaryTypeEnum ") +
                           (primitive ? "Primitive (0)" : "String (1)") + " for " +
                           member_label(*member) + ", found " + std::to_string(found));
    }
  }
  // Only primitive members have an entry in this second table, so it holds four bytes for five
  // members; l is skipped wherever it stands.
  for (const Member* member : declared) {
    if (member->type != BinaryType::Primitive) continue;
    const std::size_t at = in.offset();
    const auto found = in.byte("the PrimitiveTypeEnum of " + member_label(*member));
    if (found != static_cast<std::uint8_t>(PrimitiveType::Single)) {
      Reader::fail(at, "expected PrimitiveTypeEnum Single (11) for " + member_label(*member) +
                           ", found " + std::to_string(found));
    }
  }
  expect_int32(in, "LibraryId", library_id, " (the BinaryLibrary's)");
  return declared;
}

// The level is a record of its own, not a bare value. ObjectNull is a single byte and gives
// nullopt, while BinaryObjectString carries an id and the text, so an empty name stays distinct
// from an absent one.
std::optional<std::string> read_level(Reader& in, std::int32_t root_id) {
  const std::size_t at = in.offset();
  const auto type = in.byte("the record of member \"l\"");
  if (type == static_cast<std::uint8_t>(RecordType::ObjectNull)) return std::nullopt;
  if (type != static_cast<std::uint8_t>(RecordType::BinaryObjectString)) {
    Reader::fail(at,
                 "expected BinaryObjectString (6) or ObjectNull (10) for member \"l\", found "
                 "record type " +
                     std::to_string(type));
  }
  const std::size_t id_at = in.offset();
  const std::int32_t id = read_positive_id(in, "ObjectId");
  // The id has no other use; it need not equal kLevelObjectId.
  if (id == root_id) {
    Reader::fail(id_at, "expected an ObjectId other than the root's " + std::to_string(root_id) +
                            " for member \"l\"");
  }
  return in.string("the value of member \"l\"");
}

}  // namespace

std::vector<std::uint8_t> write_player_data(const PlayerData& record,
                                            std::string_view library_name) {
  // Both texts are checked before the first byte is written, because Writer::string relies on its
  // caller for this.
  check_writable_text(library_name, "library name");
  if (record.l) check_writable_text(*record.l, "level name");

  nrbf::Writer out;
  out.record(RecordType::SerializedStreamHeader);
  out.int32(kRootObjectId);
  out.int32(kNoHeaders);
  out.int32(kMajorVersion);
  out.int32(kMinorVersion);

  out.record(RecordType::BinaryLibrary);
  out.int32(kLibraryId);
  out.string(library_name);

  out.record(RecordType::ClassWithMembersAndTypes);
  // Repeats the RootId from the header, which read_class requires.
  out.int32(kRootObjectId);
  out.string(kClassName);
  out.int32(static_cast<std::int32_t>(kMembers.size()));
  for (const Member& member : kMembers) out.string(member.name);
  for (const Member& member : kMembers) out.byte(static_cast<std::uint8_t>(member.type));
  for (const Member& member : kMembers) {
    if (member.type == BinaryType::Primitive) {
      out.byte(static_cast<std::uint8_t>(PrimitiveType::Single));
    }
  }
  // Links the class to the library record above; read_class compares the two ids.
  out.int32(kLibraryId);

  // Writing the floats first and the level after them matches the declared order only because l is
  // the last entry of kMembers. A float member placed after l would be written out of order.
  for (const Member& member : kMembers) {
    if (member.single != nullptr) out.single(record.*member.single);
  }
  if (record.l) {
    out.record(RecordType::BinaryObjectString);
    out.int32(kLevelObjectId);
    out.string(*record.l);
  } else {
    // An absent level still needs a record, since l is declared in the class and the reader
    // expects one for it.
    out.record(RecordType::ObjectNull);
  }
  out.record(RecordType::MessageEnd);
  return out.take();
}

PlayerData read_player_data(std::span<const std::uint8_t> bytes) {
  Reader in(bytes);
  const std::int32_t root_id = read_header(in);
  const std::int32_t library_id = read_library(in);
  const auto declared = read_class(in, root_id, library_id);

  PlayerData record;
  // Values are taken in the order the file declared, so a file listing r before x still fills the
  // right fields. Since read_class has shown the members to be distinct and complete, each field
  // is set exactly once.
  for (const Member* member : declared) {
    if (member->single != nullptr) {
      record.*member->single = in.single("the value of " + member_label(*member));
    } else {
      record.l = read_level(in, root_id);
    }
  }
  expect_record(in, RecordType::MessageEnd, "MessageEnd");
  // One stray byte after the end marker rejects the whole file, even though the record is already
  // filled.
  if (in.bytes_left() != 0) {
    Reader::fail(in.offset(), "expected the end of the data after MessageEnd, found " +
                                  std::to_string(in.bytes_left()) + " more bytes");
  }
  return record;
}

}  // namespace velmaro
