/*
 * Checks which JSON text is accepted, what message a refusal carries, and how parsed numbers are
 * narrowed to C++ types. The fast reader may decline a text by returning nothing, and the precise
 * reader then has to settle it; the tests call each directly as well as through parse_json. The
 * narrowing tests take their values from the library's own parser, so they do not depend on either
 * reader.
 */
#include <gtest/gtest.h>

#include "platform/files/fast_json.h"
#include "platform/files/json_document.h"

namespace velmaro::testing {
namespace {

using nlohmann::json;

std::string refusal(const std::string& text) {
  try {
    parse_json(text, "scenes/t.json");
  } catch (const JsonError& error) {
    return error.what();
  }
  return "accepted";
}

// Builds empty arrays inside each other: nested(2) is "[[]]".
std::string nested(int depth) {
  return std::string(depth, '[') + std::string(depth, ']');
}

TEST(JsonDocument, ParsesWithinTheLimits) {
  EXPECT_EQ(parse_json(R"({"a": [1, 2.5, "x"]})", "t"), json::parse(R"({"a": [1, 2.5, "x"]})"));
  EXPECT_EQ(parse_json(nested(kMaxJsonDepth), "t"), json::parse(nested(kMaxJsonDepth)));
  // This is the largest finite double, so the range check must not refuse it.
  EXPECT_EQ(parse_json("1.7976931348623157e308", "t").get<double>(), 1.7976931348623157e308);
}

TEST(JsonDocument, RefusesWhatTheGameCannotHold) {
  struct Case {
    // A std::string built with an explicit length keeps the bytes after a NUL, where a plain C
    // string would end.
    std::string text;
    std::string message;
  };
  // Bytes, lines and columns count from 1. The first text has 13 bytes, so its early end is
  // reported at byte 14. A number out of range is reported at its last byte: 1e400 fills bytes 15
  // to 19. Its excerpt is cut at 40 bytes, here the minus sign and 39 digits. In the last case the
  // stray 1 at byte 6 comes before the NUL at byte 8, so the syntax error is the one reported.
  const Case cases[] = {
      {R"({"objects": [)", "scenes/t.json: malformed JSON at byte 14 (line 1, column 14)"},
      {"{\n  \"a\": 1,\n  \"b\" 2\n}",
       "scenes/t.json: malformed JSON at byte 19 (line 3, column 7)"},
      {R"({"a": 1} x)", "scenes/t.json: malformed JSON at byte 10 (line 1, column 10)"},
      {R"({"position": [1e400, 0, 0]})",
       "scenes/t.json: the number \"1e400\" at byte 19 (line 1, column 19) is beyond the range "
       "of a double"},
      {"[-" + std::string(400, '9') + "]",
       "scenes/t.json: the number \"-" + std::string(39, '9') +
           "...\" at byte 402 "
           "(line 1, column 402) is beyond the range of a double"},
      {nested(kMaxJsonDepth + 1), "scenes/t.json: nested deeper than 64 levels"},
      // 100,000 levels overflowed the stack when the document was copied.
      {std::string(100'000, '['), "scenes/t.json: nested deeper than 64 levels"},
      {"\"\xFF\"", "scenes/t.json: malformed JSON at byte 2 (line 1, column 2)"},
      // The library's reader ends the text at a NUL; what follows was accepted unread.
      {std::string("{\"a\": 1}\0anything", 17),
       "scenes/t.json: a NUL byte at byte 9 (line 1, column 9), which JSON text cannot hold"},
      {std::string("{\"a\": \0}", 8),
       "scenes/t.json: a NUL byte at byte 7 (line 1, column 7), which JSON text cannot hold"},
      {std::string("{\"a\" 1 \0}", 9),
       "scenes/t.json: malformed JSON at byte 6 (line 1, column 6)"},
  };
  for (const auto& c : cases) {
    // The cut keeps the trace of the 100,000-byte case readable.
    SCOPED_TRACE(c.text.substr(0, 60));
    EXPECT_EQ(refusal(c.text), c.message);
  }
}

TEST(JsonDocument, WellFormedTextIsReadFastToTheSameDocument) {
  const std::string scene =
      R"({"objects": [{"id": "a", "position": [1, -2, 0.5], "tags": ["\u00e9", true, null]}]})";
  const auto fast = parse_json_fast(scene);
  ASSERT_TRUE(fast);
  EXPECT_EQ(*fast, parse_json_precise(scene, "t"));

  const auto numbers = parse_json_fast("[5, -5, 2.0, 18446744073709551615, 1e-400]");
  ASSERT_TRUE(numbers);
  // The number kinds are asked for directly, because the library's == treats 5 and 5.0 as equal.
  EXPECT_TRUE((*numbers)[0].is_number_unsigned());
  EXPECT_TRUE((*numbers)[1].is_number_integer() && !(*numbers)[1].is_number_unsigned());
  EXPECT_TRUE((*numbers)[2].is_number_float());
  EXPECT_EQ((*numbers)[3].get<std::uint64_t>(), UINT64_MAX);
  // A number too small for a double becomes zero and is accepted, unlike one that is too large.
  EXPECT_EQ((*numbers)[4].get<double>(), 0.0);
  // When a key is repeated, the last value wins.
  EXPECT_EQ(parse_json_fast(R"({"a": 1, "a": 2})"), json::parse(R"({"a": 2})"));
}

// What the fast reader refuses or might read differently, the precise one reads or refuses.
TEST(JsonDocument, TheFastReaderLeavesTheDoubtfulToThePreciseOne) {
  const std::string doubtful[] = {
      "[-0]",                        // a signed zero integer
      "\xEF\xBB\xBF[1]",             // a byte order mark
      "[123456789012345678901234]",  // an integer beyond 64 bits
      "[1e400]",
      nested(kMaxJsonDepth + 1),
      "[1,]",  // refused
  };
  for (const auto& text : doubtful) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(parse_json_fast(text));
  }
  // The precise reader keeps -0 as a signed integer.
  EXPECT_TRUE(parse_json("[-0]", "t")[0].is_number_integer());
  EXPECT_FALSE(parse_json("[-0]", "t")[0].is_number_unsigned());
  EXPECT_EQ(parse_json("\xEF\xBB\xBF[1]", "t"), json::parse("[1]"));
  // An integer too long for 64 bits becomes a double, so exact digits are lost here without an
  // error.
  EXPECT_TRUE(parse_json("[123456789012345678901234]", "t")[0].is_number_float());
}

TEST(JsonDocument, IntegersAreReadExactlyOrNotAtAll) {
  const json values = json::parse(R"([60, 60.9, 1e10, -1, 4294967304, 18446744073709551615,
                                      18446744073709551616, "3", 60.0])");
  EXPECT_EQ(json_integer<int>(values[0]), 60);
  EXPECT_EQ(json_integer<int>(values[1]), std::nullopt);
  // The exponent makes 1e10 a floating-point number, so it is refused for its kind and not only
  // for its size.
  EXPECT_EQ(json_integer<int>(values[2]), std::nullopt);
  EXPECT_EQ(json_integer<int>(values[3]), -1);
  EXPECT_EQ(json_integer<std::uint64_t>(values[3]), std::nullopt);
  EXPECT_EQ(json_integer<int>(values[4]), std::nullopt);
  // 4294967304 is 2^32 + 8. Cut to 32 bits it would be 8, which lies within 0 to 31, so the range
  // must be checked before narrowing.
  EXPECT_EQ(json_integer<int>(values[4], 0, 31), std::nullopt);
  EXPECT_EQ(json_integer<std::uint64_t>(values[5]), UINT64_MAX);
  EXPECT_EQ(json_integer<std::int64_t>(values[5]), std::nullopt);
  // This value is 2^64, one more than the largest unsigned integer, and was therefore parsed as a
  // double.
  EXPECT_EQ(json_integer<std::uint64_t>(values[6]), std::nullopt);
  EXPECT_EQ(json_integer<int>(values[7]), std::nullopt);
  // A whole value does not help: 60.0 was written as a floating-point number.
  EXPECT_EQ(json_integer<int>(values[8]), std::nullopt);
  EXPECT_EQ(json_integer<int>(values[0], 61, 100), std::nullopt);
}

TEST(JsonDocument, FloatsMustStayFinite) {
  // The largest float is about 3.4028e38, so 3.4e38 fits and 1e39 would become infinity.
  const json values = json::parse(R"([1.5, 3.4e38, 1e39, -1e39, 1e-45, "1"])");
  EXPECT_EQ(json_float(values[0]), 1.5f);
  EXPECT_TRUE(json_float(values[1]));
  EXPECT_EQ(json_float(values[2]), std::nullopt);
  EXPECT_EQ(json_float(values[3]), std::nullopt);
  // Only the presence of a result is checked: 1e-45 is rounded to a subnormal float, and that loss
  // of precision is allowed.
  EXPECT_TRUE(json_float(values[4]));
  EXPECT_EQ(json_float(values[5]), std::nullopt);
}

}  // namespace
}  // namespace velmaro::testing
