/*
 * Checks the conversion between floats and their shortest text in both directions. Two tables fix
 * the exact output and the accepted input, and run every case through the public function and its
 * portable form in detail. Between them, a random sweep takes the public functions as the
 * reference and holds the portable forms to them, feeding each text written to both parsers.
 */
#include "platform/text/float_chars.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>

namespace velmaro {
namespace {

// Copies the bytes because reading an integer through a float pointer is undefined; 0x3f800000
// gives 1.0f.
float from_bits(std::uint32_t bits) {
  float value = 0;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

TEST(ShortestFloatText, IsTheShorterOfFixedAndScientific) {
  struct Case {
    float value;
    const char* text;
  };
  // The shorter form wins and a tie goes to fixed: 0.0001 has six characters against five for
  // 1e-04, while 0.001 and 1e-03 both have five. The exponent has at least two digits, and
  // negative zero keeps its sign.
  for (const Case& c : {Case{0.1f, "0.1"},
                        {100000.0f, "1e+05"},
                        {123.45f, "123.45"},
                        {1.5e-7f, "1.5e-07"},
                        {0.0001f, "1e-04"},
                        {0.001f, "0.001"},
                        {3.0f, "3"},
                        {-0.0f, "-0"},
                        {0.0f, "0"},
                        {1234567.0f, "1234567"},
                        {16777216.0f, "16777216"},
                        {-20.5f, "-20.5"},
                        {1e20f, "1e+20"},
                        {std::numeric_limits<float>::max(), "3.4028235e+38"},
                        {std::numeric_limits<float>::denorm_min(), "1e-45"}}) {
    EXPECT_EQ(shortest_float_text(c.value), c.text) << c.text;
    EXPECT_EQ(detail::shortest_float_text_portable(c.value), c.text) << c.text;
  }
}

// The web build's forms give the standard library's results for any float.
TEST(ShortestFloatText, PortableFormMatchesTheStandardLibrary) {
  // A fixed seed draws the same values on every run, so a failure can be repeated.
  std::mt19937 random(7);
  for (int i = 0; i < 200000; ++i) {
    // Random bits, not random values, spread the cases over all exponents, denormals included.
    const float value = from_bits(static_cast<std::uint32_t>(random()));
    // Infinities and NaNs are skipped, about one pattern in 256, since parse_float takes finite
    // numbers only.
    if (!std::isfinite(value)) continue;
    const std::string text = shortest_float_text(value);
    ASSERT_EQ(detail::shortest_float_text_portable(value), text);
    ASSERT_EQ(detail::parse_float_portable(text), parse_float(text)) << text;
  }
}

TEST(ParseFloat, ReadsOnlyAWholeFiniteDecimalNumber) {
  struct Case {
    const char* text;
    std::optional<float> value;
  };
  // 1e39 is well formed but above the largest float, about 3.4e38, so it gives no value instead of
  // infinity. An empty optional also keeps a refusal apart from a parsed 0.
  for (const Case& c : {Case{"1.5", 1.5f},
                        {"-2", -2.0f},
                        {".5", 0.5f},
                        {"5.", 5.0f},
                        {"2e3", 2000.0f},
                        {"2E-1", 0.2f},
                        {"0", 0.0f},
                        {"", std::nullopt},
                        {"+1", std::nullopt},
                        {" 1", std::nullopt},
                        {"1 ", std::nullopt},
                        {"1e", std::nullopt},
                        {".", std::nullopt},
                        {"-", std::nullopt},
                        {"1.2.3", std::nullopt},
                        {"0x10", std::nullopt},
                        {"inf", std::nullopt},
                        {"nan", std::nullopt},
                        {"1e39", std::nullopt},
                        {"abc", std::nullopt}}) {
    EXPECT_EQ(parse_float(c.text), c.value) << c.text;
    EXPECT_EQ(detail::parse_float_portable(c.text), c.value) << c.text;
  }
}

}  // namespace
}  // namespace velmaro
