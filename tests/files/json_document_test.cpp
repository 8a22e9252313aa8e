#include <gtest/gtest.h>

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

std::string nested(int depth) {
  return std::string(depth, '[') + std::string(depth, ']');
}

TEST(JsonDocument, ParsesWithinTheLimits) {
  EXPECT_EQ(parse_json(R"({"a": [1, 2.5, "x"]})", "t"), json::parse(R"({"a": [1, 2.5, "x"]})"));
  EXPECT_EQ(parse_json(nested(kMaxJsonDepth), "t"), json::parse(nested(kMaxJsonDepth)));
  EXPECT_EQ(parse_json("1.7976931348623157e308", "t").get<double>(), 1.7976931348623157e308);
}

TEST(JsonDocument, RefusesWhatTheGameCannotHold) {
  struct Case {
    std::string text;
    std::string message;
  };
  const Case cases[] = {
      {R"({"objects": [)", "scenes/t.json: malformed JSON at byte 14 (line 1, column 14)"},
      {"{\n  \"a\": 1,\n  \"b\" 2\n}",
       "scenes/t.json: malformed JSON at byte 19 (line 3, column 7)"},
      {R"({"a": 1} x)", "scenes/t.json: malformed JSON at byte 10 (line 1, column 10)"},
      {R"({"position": [1e400, 0, 0]})",
       "scenes/t.json: the number \"1e400\" at byte 19 (line 1, column 19) is beyond the range "
       "of a double"},
      {"[-" + std::string(400, '9') + "]",
       "scenes/t.json: the number \"-" + std::string(39, '9') + "...\" at byte 402 "
       "(line 1, column 402) is beyond the range of a double"},
      {nested(kMaxJsonDepth + 1), "scenes/t.json: nested deeper than 64 levels"},
      // 100,000 levels overflowed the stack when the document was copied.
      {std::string(100'000, '['), "scenes/t.json: nested deeper than 64 levels"},
      {"\"\xFF\"", "scenes/t.json: malformed JSON at byte 2 (line 1, column 2)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 60));
    EXPECT_EQ(refusal(c.text), c.message);
  }
}

TEST(JsonDocument, IntegersAreReadExactlyOrNotAtAll) {
  const json values = json::parse(R"([60, 60.9, 1e10, -1, 4294967304, 18446744073709551615,
                                      18446744073709551616, "3", 60.0])");
  EXPECT_EQ(json_integer<int>(values[0]), 60);
  EXPECT_EQ(json_integer<int>(values[1]), std::nullopt);
  EXPECT_EQ(json_integer<int>(values[2]), std::nullopt);
  EXPECT_EQ(json_integer<int>(values[3]), -1);
  EXPECT_EQ(json_integer<std::uint64_t>(values[3]), std::nullopt);
  EXPECT_EQ(json_integer<int>(values[4]), std::nullopt);
  EXPECT_EQ(json_integer<int>(values[4], 0, 31), std::nullopt);
  EXPECT_EQ(json_integer<std::uint64_t>(values[5]), UINT64_MAX);
  EXPECT_EQ(json_integer<std::int64_t>(values[5]), std::nullopt);
  EXPECT_EQ(json_integer<std::uint64_t>(values[6]), std::nullopt);
  EXPECT_EQ(json_integer<int>(values[7]), std::nullopt);
  EXPECT_EQ(json_integer<int>(values[8]), std::nullopt);
  EXPECT_EQ(json_integer<int>(values[0], 61, 100), std::nullopt);
}

TEST(JsonDocument, FloatsMustStayFinite) {
  const json values = json::parse(R"([1.5, 3.4e38, 1e39, -1e39, 1e-45, "1"])");
  EXPECT_EQ(json_float(values[0]), 1.5f);
  EXPECT_TRUE(json_float(values[1]));
  EXPECT_EQ(json_float(values[2]), std::nullopt);
  EXPECT_EQ(json_float(values[3]), std::nullopt);
  EXPECT_TRUE(json_float(values[4]));
  EXPECT_EQ(json_float(values[5]), std::nullopt);
}

}  // namespace
}  // namespace velmaro::testing
