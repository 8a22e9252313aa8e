/*
 * Formats 32-bit integers for several cultures and compares the exact text, down to the
 * separators' code points. A parameterised suite builds a new formatter for each pair of culture
 * and value; the plain tests then cover which forms of a name are accepted, what an unusable name
 * turns into, and that a formatter can be moved.
 */
#include "platform/text/integer_formatter.h"

#include <cstdint>
#include <limits>
#include <string>

#include <gtest/gtest.h>

namespace velmaro {
namespace {

struct Case {
  const char* culture;
  std::int32_t value;
  const char* expected;
};

class IntegerFormatterCases : public testing::TestWithParam<Case> {};

TEST_P(IntegerFormatterCases, WritesGroupsOfThreeWithTheCulturesSymbols) {
  const Case& c = GetParam();
  EXPECT_EQ(IntegerFormatter(c.culture).format(c.value), c.expected);
}

// The values sit on the edges of the grouping: 999 gets no separator, 1000 gets the first. The
// smallest value, -2147483648, has no positive counterpart in 32 bits, so code that negated it in
// that width would overflow.
INSTANTIATE_TEST_SUITE_P(
    Cultures, IntegerFormatterCases,
    testing::Values(Case{"en-US", 1234567, "1,234,567"}, Case{"de-DE", 1234567, "1.234.567"},
                    Case{"fr-FR", 1234567, "1\u202F234\u202F567"},
                    // India groups by two above the thousands; the pattern keeps three.
                    Case{"hi-IN", 1234567, "1,234,567"},
                    Case{"de_CH", 1234567, "1\u2019234\u2019567"}, Case{"en_US", 0, "0"},
                    Case{"de_DE", 999, "999"}, Case{"de_DE", 1000, "1.000"},
                    Case{"en_US", -1234567, "-1,234,567"}, Case{"de_DE", -1000, "-1.000"},
                    Case{"en_US", std::numeric_limits<std::int32_t>::min(), "-2,147,483,648"},
                    Case{"en_US", std::numeric_limits<std::int32_t>::max(), "2,147,483,647"}));

TEST(IntegerFormatter, AcceptsTheEnvironmentsFormsOfAName) {
  EXPECT_EQ(IntegerFormatter("de_DE.UTF-8").culture(), "de_DE");
  EXPECT_EQ(IntegerFormatter("de_DE.UTF-8").format(1234567), "1.234.567");
  EXPECT_EQ(IntegerFormatter("C").culture(), "en_US");
}

TEST(IntegerFormatter, FallsBackToEnUsForANameThatIsNoCulture) {
  // "xx_YY" has the shape of a culture name but is none, while "de_D" has a region one letter
  // short; both must give a working en_US formatter.
  for (const char* bad : {"not a culture", "12_34", "de_DEU_x", "xx_YY", "de_D"}) {
    IntegerFormatter formatter(bad);
    EXPECT_EQ(formatter.culture(), "en_US") << bad;
    EXPECT_EQ(formatter.format(1234567), "1,234,567") << bad;
  }
}

TEST(IntegerFormatter, KeepsWorkingAfterAMove) {
  IntegerFormatter moved("de_DE");
  IntegerFormatter formatter = std::move(moved);
  EXPECT_EQ(formatter.format(5000), "5.000");
}

}  // namespace
}  // namespace velmaro
