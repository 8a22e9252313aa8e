/*
 * Pins down how a culture name is cleaned up and which source of it wins. The first test passes
 * names straight in; the others use a fixture that clears the three locale variables, so the
 * machine's own locale cannot change a result. Within the environment test the steps build on one
 * another, each setting a variable on top of those before it.
 */
#include "platform/text/culture.h"

#include <cstdlib>
#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace velmaro {
namespace {

TEST(CultureName, Normalises) {
  EXPECT_EQ(normalise_culture_name("de-DE"), "de_DE");
  EXPECT_EQ(normalise_culture_name("en_US.UTF-8"), "en_US");
  EXPECT_EQ(normalise_culture_name("de_DE@euro"), "de_DE");
  EXPECT_EQ(normalise_culture_name("sr-Latn-RS"), "sr_Latn_RS");
  // "C" and "POSIX" name no language or region, and an empty name says nothing, so they all end at
  // en_US.
  EXPECT_EQ(normalise_culture_name("C"), "en_US");
  EXPECT_EQ(normalise_culture_name("C.UTF-8"), "en_US");
  EXPECT_EQ(normalise_culture_name("POSIX"), "en_US");
  EXPECT_EQ(normalise_culture_name(""), "en_US");
}

// Sets the three locale variables for one test and puts back what was there.
class CultureEnvironment : public testing::Test {
 protected:
  static constexpr const char* kVariables[] = {"LC_ALL", "LC_NUMERIC", "LANG"};

  void SetUp() override {
    for (int i = 0; i < 3; ++i) {
      const char* value = std::getenv(kVariables[i]);
      if (value) saved_[i] = value;
      unsetenv(kVariables[i]);
    }
  }
  void TearDown() override {
    for (int i = 0; i < 3; ++i) {
      if (saved_[i]) {
        setenv(kVariables[i], saved_[i]->c_str(), 1);
      } else {
        unsetenv(kVariables[i]);
      }
    }
  }
  void set(const char* variable, const char* value) { setenv(variable, value, 1); }

 private:
  // An empty optional means the variable was not set, which TearDown must tell apart from one set
  // to an empty string.
  std::optional<std::string> saved_[3];
};

TEST_F(CultureEnvironment, TakesTheFirstNonEmptyOfLcAllLcNumericAndLang) {
  EXPECT_EQ(culture_from_environment(), "en_US");
  set("LANG", "fr_FR.UTF-8");
  EXPECT_EQ(culture_from_environment(), "fr_FR");
  set("LC_NUMERIC", "de_DE.UTF-8");
  EXPECT_EQ(culture_from_environment(), "de_DE");
  set("LC_ALL", "");
  // An empty LC_ALL counts as not set, so the lookup moves on to LC_NUMERIC.
  EXPECT_EQ(culture_from_environment(), "de_DE");
  set("LC_ALL", "hi_IN");
  EXPECT_EQ(culture_from_environment(), "hi_IN");
}

TEST_F(CultureEnvironment, TheCommandLineWinsOverTheEnvironment) {
  set("LC_ALL", "fr_FR");
  EXPECT_EQ(choose_culture("de-DE"), "de_DE");
  EXPECT_EQ(choose_culture(""), "fr_FR");
}

}  // namespace
}  // namespace velmaro
