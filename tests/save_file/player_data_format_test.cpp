/*
 * Pins down the save format byte by byte and checks that the reader refuses anything else at the
 * right place. The expected bytes are put together by hand from constants, so a mistake shared by
 * writer and reader cannot hide behind a successful round trip. Refusals start from a valid stream
 * that is cut short or changed in one place, or from a peer stream with other names. Both the
 * offset and the wording of the error are checked, so changing the layout or a message means
 * updating the tables here.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "save_travel/player_data_format.h"
#include "save_travel/save_file_error.h"
#include "tests/save_file/peer_stream.h"

namespace velmaro {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A 7-byte library name puts the class record at byte 30, the member values at 73 and the
// level record at 89; the damage table below relies on these offsets.
constexpr std::string_view kLibrary = "Velmaro";

Bytes join(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

Bytes text_bytes(std::string_view text) {
  return Bytes(text.begin(), text.end());
}

// Compares floats by their bits: a NaN is not equal to itself, and -0 equals 0, so a plain
// comparison could not tell whether they survived.
std::uint32_t bits(float value) {
  return std::bit_cast<std::uint32_t>(value);
}

PlayerData home_record() {
  return PlayerData{1.0f, -2.5f, 0.1f, 360.0f, "ToHome1"};
}

// The record type, then RootId 1, HeaderId -1, MajorVersion 1 and MinorVersion 0, each as four
// bytes with the low one first. That makes 17 bytes, so the library record starts at byte 17.
const Bytes kHeader = {0x00, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 0, 0, 0, 0};
// Type, LibraryId 2 and the length prefix take 6 bytes and the name 7, which brings the class
// record to byte 30.
const Bytes kLibraryRecord = join({{0x0C, 2, 0, 0, 0, 7}, text_bytes(kLibrary)});
// In order: type and ObjectId, class name, member count, member names, a type byte for each
// member, a Single mark for each of the four floats, and the LibraryId. The names start at byte 50
// and the type bytes at byte 60.
const Bytes kClassRecord = join({{0x05, 1, 0, 0, 0, 10},
                                 text_bytes("PlayerData"),
                                 {5, 0, 0, 0},
                                 {1, 'x', 1, 'y', 1, 'z', 1, 'r', 1, 'l'},
                                 {0, 0, 0, 0, 1},
                                 {11, 11, 11, 11},
                                 {2, 0, 0, 0}});
// The four floats in member order, low byte first: 1.0 is 0x3F800000 and is stored as 00 00 80 3F.
const Bytes kHomeValues = {0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x20, 0xC0,
                           0xCD, 0xCC, 0xCC, 0x3D, 0x00, 0x00, 0xB4, 0x43};

TEST(PlayerDataFormat, WritesTheRecordByteForByte) {
  // These sizes carry the offsets used further down: 30 + 43 = 73 for the values and 73 + 16 = 89
  // for the level.
  ASSERT_EQ(kClassRecord.size(), 43u);
  ASSERT_EQ(kHomeValues.size(), 16u);
  const Bytes level = join({{0x06, 3, 0, 0, 0, 7}, text_bytes("ToHome1")});
  EXPECT_EQ(write_player_data(home_record(), kLibrary),
            join({kHeader, kLibraryRecord, kClassRecord, kHomeValues, level, {0x0B}}));

  PlayerData no_level = home_record();
  // A level that is not set is written as the single byte 0x0A in place of the 13-byte string
  // record.
  no_level.l.reset();
  EXPECT_EQ(write_player_data(no_level, kLibrary),
            join({kHeader, kLibraryRecord, kClassRecord, kHomeValues, {0x0A, 0x0B}}));
}

// An empty level name and no level are different values, and both must come back as they were.
TEST(PlayerDataFormat, ReadsBackBothFormsOfTheLevel) {
  for (const std::optional<std::string>& level :
       {std::optional<std::string>("ToHome1"), std::optional<std::string>(""),
        std::optional<std::string>()}) {
    PlayerData record = home_record();
    record.l = level;
    const PlayerData read = read_player_data(write_player_data(record, kLibrary));
    EXPECT_EQ(read.x, record.x);
    EXPECT_EQ(read.y, record.y);
    EXPECT_EQ(read.z, record.z);
    EXPECT_EQ(read.r, record.r);
    EXPECT_EQ(read.l, level);
  }
}

TEST(PlayerDataFormat, KeepsEveryFloatBitForBit) {
  // A NaN with a payload bit, negative zero, infinity and the smallest denormal: values that a
  // detour through text or arithmetic could easily change.
  const PlayerData record{std::bit_cast<float>(0x7FC00001u),
                          -0.0f,
                          std::numeric_limits<float>::infinity(),
                          std::bit_cast<float>(1u),
                          {}};
  const PlayerData read = read_player_data(write_player_data(record, kLibrary));
  EXPECT_EQ(bits(read.x), 0x7FC00001u);
  EXPECT_EQ(bits(read.y), bits(-0.0f));
  EXPECT_EQ(bits(read.z), bits(record.z));
  EXPECT_EQ(bits(read.r), 1u);
}

TEST(PlayerDataFormat, LengthPrefixGrowsSevenBitsAByte) {
  struct Case {
    std::size_t length;
    Bytes prefix;
  };
  // The lengths sit on both sides of the points where the prefix grows: 127 is the last that fits
  // 7 bits and 16383 the last that fits 14.
  for (const Case& c : {Case{0, {0x00}}, Case{127, {0x7F}}, Case{128, {0x80, 0x01}},
                        Case{16383, {0xFF, 0x7F}}, Case{16384, {0x80, 0x80, 0x01}}}) {
    PlayerData record;
    record.l = std::string(c.length, 'a');
    const Bytes bytes = write_player_data(record, kLibrary);
    // The level record starts at 89; its type byte and four-byte id come before the prefix.
    constexpr std::size_t kLevelPrefixAt = 94;
    EXPECT_EQ(Bytes(bytes.begin() + kLevelPrefixAt,
                    bytes.begin() + kLevelPrefixAt + static_cast<long>(c.prefix.size())),
              c.prefix)
        << c.length;
    // The extra 1 is the MessageEnd byte after the text.
    EXPECT_EQ(bytes.size(), kLevelPrefixAt + c.prefix.size() + c.length + 1) << c.length;
    EXPECT_EQ(read_player_data(bytes).l, record.l) << c.length;
  }
}

TEST(PlayerDataFormat, LevelNameIsUtf8WithItsByteLength) {
  PlayerData record;
  record.l = "Café Ölberg 東京 🐎";
  const Bytes bytes = write_player_data(record, kLibrary);
  // The prefix counts bytes, not characters: these 16 characters take 25 bytes in UTF-8. As that
  // is below 128, the prefix is one byte and can be compared directly.
  EXPECT_EQ(bytes[94], record.l->size());
  EXPECT_EQ(read_player_data(bytes).l, record.l);
}

TEST(PlayerDataFormat, WriterRefusesTextThatIsNotUtf8) {
  PlayerData record;
  // The byte 0xFF occurs nowhere in UTF-8, and 0xC0 0xAF is an overlong form of the slash. The
  // library name is held to the same rule as the level.
  record.l = "Home\xFF";
  EXPECT_THROW(write_player_data(record, kLibrary), std::invalid_argument);
  EXPECT_THROW(write_player_data(PlayerData{}, "Lib\xC0\xAF"), std::invalid_argument);
}

TEST(PlayerDataFormat, ReadsPeerStreamsWithAnyOrderIdsAndLibraryName) {
  testing::PeerStream stream;
  // All values differ, so a reader that went by position and not by member name would put them in
  // the wrong fields.
  stream.record = PlayerData{4.0f, 5.0f, 6.0f, 90.0f, "ToHorse1"};
  for (const std::vector<std::string>& order :
       {std::vector<std::string>{"l", "r", "x", "z", "y"},
        std::vector<std::string>{"y", "x", "l", "z", "r"}}) {
    stream.members = order;
    stream.root_id = 7;
    stream.library_id = 9;
    stream.level_id = 12;
    stream.library_name = "Peer.Saves, Version=2.1.0.0, Culture=neutral, PublicKeyToken=null";
    const PlayerData read = read_player_data(testing::build_peer_stream(stream));
    EXPECT_EQ(read.x, 4.0f);
    EXPECT_EQ(read.y, 5.0f);
    EXPECT_EQ(read.z, 6.0f);
    EXPECT_EQ(read.r, 90.0f);
    EXPECT_EQ(read.l, "ToHorse1");
  }
  // The stream keeps the last order, in which the level stands between the floats. The reader must
  // take the one-byte null and carry on with the next value.
  stream.record.l.reset();
  EXPECT_FALSE(read_player_data(testing::build_peer_stream(stream)).l);
}

// Checks the position, a part of the wording and that the message opens with "byte N: ". Searching
// backwards from position 0 can match only at the very start. An exception of another type is not
// caught here and fails the test.
void expect_refused(const Bytes& bytes, std::size_t offset, const std::string& fragment,
                    const std::string& label) {
  try {
    read_player_data(bytes);
    ADD_FAILURE() << label << ": accepted";
  } catch (const SaveFileError& error) {
    EXPECT_EQ(error.offset(), offset) << label << ": " << error.what();
    EXPECT_NE(std::string(error.what()).find(fragment), std::string::npos)
        << label << ": " << error.what();
    EXPECT_EQ(std::string(error.what()).rfind("byte " + std::to_string(offset) + ": ", 0), 0u)
        << label << ": " << error.what();
  }
}

TEST(PlayerDataFormat, RefusesEveryCutOfTheStream) {
  for (const std::optional<std::string>& level :
       {std::optional<std::string>("ToHome1"), std::optional<std::string>()}) {
    PlayerData record = home_record();
    record.l = level;
    const Bytes whole = write_player_data(record, kLibrary);
    // Runs from the empty stream up to one byte short of the whole, so each proper beginning is
    // refused, with a level and without one.
    for (std::size_t cut = 0; cut < whole.size(); ++cut) {
      const Bytes part(whole.begin(), whole.begin() + static_cast<long>(cut));
      EXPECT_THROW(read_player_data(part), SaveFileError) << cut;
    }
  }

  // At each record boundary and inside fields, the error names what was due there.
  struct Cut {
    std::size_t length;
    std::size_t offset;
    std::string fragment;
  };
  const Bytes whole = write_player_data(home_record(), kLibrary);
  // The offset is where the unfinished field starts, not where the data ends. A cut at 20 leaves 2
  // of the 4 bytes of the LibraryId, which starts at 18. For a text it is the length prefix: a cut
  // at 26 leaves 3 letters after the prefix at 22.
  for (const Cut& cut : {
           Cut{0, 0, "SerializationHeaderRecord record type (1 byte), found the end of the data"},
           Cut{17, 17, "BinaryLibrary record type"},
           Cut{20, 18, "LibraryId (4 bytes), found only 2"},
           Cut{26, 22, "expected 7 bytes of the LibraryName, found only 3"},
           Cut{30, 30, "ClassWithMembersAndTypes record type"},
           Cut{58, 58, "a member name"},
           Cut{62, 62, "BinaryTypeEnum of member \"z\""},
           Cut{73, 73, "the value of member \"x\""},
           Cut{87, 85, "the value of member \"r\" (4 bytes), found only 2"},
           Cut{89, 89, "the record of member \"l\""},
           Cut{98, 94, "expected 7 bytes of the value of member \"l\", found only 3"},
           Cut{102, 102, "MessageEnd record type"},
       }) {
    expect_refused(Bytes(whole.begin(), whole.begin() + static_cast<long>(cut.length)), cut.offset,
                   cut.fragment, "cut at " + std::to_string(cut.length));
  }
}

TEST(PlayerDataFormat, RefusesDamagedStreamsAtTheFault) {
  struct Damage {
    std::string label;
    std::function<void(Bytes&)> apply;
    std::size_t offset;
    std::string fragment;
  };
  // Overwrites bytes in place, so later fields keep their offsets. The bytes are captured by value
  // because the function outlives this call in the table. The range must lie inside the stream.
  auto set = [](std::size_t at, Bytes with) {
    return [at, with](Bytes& bytes) {
      std::copy(with.begin(), with.end(), bytes.begin() + static_cast<long>(at));
    };
  };
  // Swaps a stretch for one of another length, needed for length prefixes that take more bytes
  // than the one they replace.
  auto replace = [](std::size_t at, std::size_t count, Bytes with) {
    return [at, count, with](Bytes& bytes) {
      const auto begin = bytes.begin() + static_cast<long>(at);
      bytes.erase(begin, begin + static_cast<long>(count));
      bytes.insert(bytes.begin() + static_cast<long>(at), with.begin(), with.end());
    };
  };
  // A wrong name is reported at its length prefix: changing byte 45, the last letter of the class
  // name, gives offset 35. A byte that is not UTF-8 is reported at its own position, as at 25. The
  // long prefixes decode to 268435455 for FF FF FF 7F and to 4294967295 for FF FF FF FF 0F; the
  // six-byte one means just 7 and is refused for its length. ED A0 80 would be a surrogate, and E6
  // at 101 starts a three-byte character on the last byte of the text.
  const std::vector<Damage> damages = {
      {"another first record", set(0, {12}), 0, "expected SerializationHeaderRecord (0)"},
      {"no root", set(1, {0}), 1, "expected a positive RootId, found 0"},
      {"headers", set(5, {0, 0, 0, 0}), 5, "expected HeaderId -1, found 0"},
      {"version 2.0", set(9, {2}), 9, "expected MajorVersion 1, found 2"},
      {"minor version", set(13, {1}), 13, "expected MinorVersion 0, found 1"},
      {"class before library", set(17, {5}), 17,
       "expected BinaryLibrary (12), found record type 5"},
      {"negative library id", set(18, {0xFF, 0xFF, 0xFF, 0xFF}), 18, "positive LibraryId"},
      {"library name past the end", set(22, {0x7F}), 22, "expected 127 bytes of the LibraryName"},
      {"huge library name", replace(22, 1, {0xFF, 0xFF, 0xFF, 0x7F}), 22,
       "expected 268435455 bytes of the LibraryName"},
      {"length above int32", replace(22, 1, {0xFF, 0xFF, 0xFF, 0xFF, 0x0F}), 22,
       "expected a length of at most 2147483647 bytes"},
      {"six-byte length prefix", replace(22, 1, {0x87, 0x80, 0x80, 0x80, 0x80, 0x00}), 22,
       "expected a length prefix of at most 5 bytes for the LibraryName"},
      {"invalid UTF-8 in the library name", set(25, {0xC0}), 25,
       "expected UTF-8 text in the LibraryName, found byte 0xC0"},
      {"class without types", set(30, {3}), 30, "expected ClassWithMembersAndTypes (5)"},
      {"object id not the root", set(31, {2}), 31, "expected ObjectId 1 (the RootId), found 2"},
      {"another class", set(45, {'b'}), 35,
       "expected class name \"PlayerData\", found \"PlayerDatb\""},
      {"negative member count", set(46, {0xFF, 0xFF, 0xFF, 0xFF}), 46, "MemberCount 5, found -1"},
      {"missing member", set(46, {4}), 46, "expected member \"l\" among the member names"},
      {"duplicate member", set(53, {'x'}), 52, "found member \"x\" again"},
      {"extra member", set(59, {'w'}), 58, "found extra member \"w\""},
      {"float as string", set(60, {1}), 60,
       "expected BinaryTypeEnum Primitive (0) for member \"x\""},
      {"string as primitive", set(64, {0}), 64,
       "expected BinaryTypeEnum String (1) for member \"l\""},
      {"string as object", set(64, {2}), 64, "BinaryTypeEnum String (1) for member \"l\", found 2"},
      {"double member", set(66, {6}), 66,
       "expected PrimitiveTypeEnum Single (11) for member \"y\""},
      {"another library", set(69, {3}), 69, "expected LibraryId 2 (the BinaryLibrary's), found 3"},
      {"level by reference", set(89, {9}), 89,
       "expected BinaryObjectString (6) or ObjectNull (10) for member \"l\", found record type 9"},
      {"level with the root's id", set(90, {1}), 90, "other than the root's 1"},
      {"level id zero", set(90, {0}), 90, "expected a positive ObjectId, found 0"},
      {"invalid UTF-8 in the level", set(96, {0xFF}), 96,
       "expected UTF-8 text in the value of member \"l\", found byte 0xFF"},
      {"surrogate in the level", set(95, {0xED, 0xA0, 0x80}), 95, "found byte 0xED"},
      {"overlong form in the level", set(95, {0xC1, 0x81}), 95, "found byte 0xC1"},
      {"cut sequence ends the level", set(101, {0xE6}), 101, "found byte 0xE6"},
      {"no MessageEnd", set(102, {10}), 102, "expected MessageEnd (11), found record type 10"},
      {"data after MessageEnd", [](Bytes& bytes) { bytes.push_back(0x0B); }, 103,
       "expected the end of the data after MessageEnd, found 1 more bytes"},
  };
  for (const Damage& damage : damages) {
    // Starts from a fresh valid stream each time, so one damage cannot hide behind another.
    Bytes bytes = write_player_data(home_record(), kLibrary);
    damage.apply(bytes);
    expect_refused(bytes, damage.offset, damage.fragment, damage.label);
  }
}

TEST(PlayerDataFormat, RefusesPeerStreamsWithOtherMembersOrClass) {
  struct Case {
    std::string label;
    std::vector<std::string> members;
    std::string class_name;
    std::size_t offset;
    std::string fragment;
  };
  using testing::kPeerMemberCountAt;
  using testing::kPeerMemberNamesAt;
  // One-letter names take two bytes with their prefix, so the fifth starts 8 and the sixth 10
  // bytes after the first. An extra or repeated member is reported at its name, a missing one at
  // the count. The class name's prefix is at 32: 17 bytes of header, 10 of library record, then 5
  // for the type and ObjectId.
  const std::vector<Case> cases = {
      {"extra member",
       {"x", "y", "z", "r", "l", "w"},
       "PlayerData",
       kPeerMemberNamesAt + 10,
       "found extra member \"w\""},
      {"duplicate member",
       {"x", "y", "l", "r", "l"},
       "PlayerData",
       kPeerMemberNamesAt + 8,
       "found member \"l\" again"},
      {"missing member",
       {"x", "y", "z", "l"},
       "PlayerData",
       kPeerMemberCountAt,
       "expected member \"r\" among the member names"},
      {"no members", {}, "PlayerData", kPeerMemberCountAt, "expected member \"x\""},
      {"member names are case-sensitive",
       {"X", "y", "z", "r", "l"},
       "PlayerData",
       kPeerMemberNamesAt,
       "found extra member \"X\""},
      {"another class",
       {"x", "y", "z", "r", "l"},
       "Game.PlayerData",
       32,
       "found \"Game.PlayerData\""},
      {"control characters are escaped",
       {"x", "y", "z", "r", "l"},
       "Player\nData\x1b",
       32,
       "found \"Player\\nData\\u001b\""},
  };
  for (const Case& c : cases) {
    testing::PeerStream stream;
    stream.members = c.members;
    stream.class_name = c.class_name;
    // A level is set so that the names are the only thing wrong with the stream.
    stream.record.l = "ToHome1";
    expect_refused(testing::build_peer_stream(stream), c.offset, c.fragment, c.label);
  }
}

}  // namespace
}  // namespace velmaro
