/*
 * Checks how the save settings are read, from the project's own config/save.json and from JSON
 * text written in the tests. The accepting tests look at the values that come back, the refusing
 * ones at the text of the SaveSettingsError, which has to name the key or path at fault. A file on
 * disk goes through load_save_settings, a string straight to parse_save_settings.
 */
#include <gtest/gtest.h>

#include <string>

#include "save_travel/save_file_settings.h"

namespace velmaro {
namespace {

TEST(SaveFileSettings, ReadsTheGamesConfig) {
  const SaveFileSettings settings =
      load_save_settings(std::string(VELMARO_SOURCE_DIR) + "/config/save.json");
  // The library name may be anything but empty, while the file name is pinned: renaming the save
  // file in the config fails this test.
  EXPECT_FALSE(settings.library_name.empty());
  EXPECT_EQ(settings.file_name, "playerInfo.dat");
  EXPECT_GE(settings.max_file_bytes, kMinSaveFileLimit);
  EXPECT_LE(settings.max_file_bytes, kMaxSaveFileLimit);
}

TEST(SaveFileSettings, RefusesABadConfigNamingTheKey) {
  struct Case {
    std::string json;
    std::string fragment;
  };
  // Left open after a comma, so a case appends just its max_file_bytes part and the closing brace.
  const std::string good_start = R"({"library_name": "Lib", "file_name": "save.dat", )";
  // A fragment is only the part of the message that must appear. The 600,000-letter names must be
  // quoted as their first 40 letters, "..." and the byte count. The 1,000-letter library name is
  // below the 1024 limit by itself, so its refusal shows that other bytes of the save file are
  // counted too.
  const std::vector<Case> cases = {
      {"{", "malformed JSON at byte 2"},
      {"[1]", "expected a JSON object"},
      {good_start + R"("max_file_bytes": 4096, "max_file_byte": 1})",
       "unknown key \"max_file_byte\""},
      {R"({"file_name": "save.dat", "max_file_bytes": 4096})", "missing key \"library_name\""},
      {R"({"library_name": 7, "file_name": "save.dat", "max_file_bytes": 4096})",
       "\"library_name\" must be a string"},
      {R"({"library_name": "", "file_name": "save.dat", "max_file_bytes": 4096})",
       "\"library_name\" must not be empty"},
      {R"({"library_name": "Lib", "file_name": "../save.dat", "max_file_bytes": 4096})",
       "\"file_name\" must be a plain file name"},
      {R"({"library_name": "Lib", "file_name": "..", "max_file_bytes": 4096})",
       "\"file_name\" must be a plain file name"},
      {good_start + R"("max_file_bytes": "4096"})", "\"max_file_bytes\" must be an integer"},
      {good_start + R"("max_file_bytes": 4096.5})", "\"max_file_bytes\" must be an integer"},
      {good_start + R"("max_file_bytes": 10})", "from 1024 to 16777216"},
      {good_start + R"("max_file_bytes": 18446744073709551615})", "from 1024 to 16777216"},
      {R"({"library_name": "Lib", "file_name": "save.dat"})", "missing key \"max_file_bytes\""},
      {R"({"library_name": "Lib", "max_file_bytes": 4096, "file_name": ")" +
           std::string(600'000, 'a') + "\"}",
       "\"file_name\" must be a plain file name of at most 247 bytes, without separators, not "
       "\"" +
           std::string(40, 'a') + "...\" (600000 bytes)"},
      {R"({"library_name": "Lib", "max_file_bytes": 4096, "file_name": ")" + std::string(248, 'a') +
           "\"}",
       "\"file_name\" must be a plain file name of at most 247 bytes"},
      {R"({"file_name": "save.dat", "max_file_bytes": 65536, "library_name": ")" +
           std::string(600'000, 'L') + "\"}",
       "\"library_name\" \"" + std::string(40, 'L') +
           "...\" (600000 bytes) makes a save file of at least 600"},
      {R"({"file_name": "save.dat", "max_file_bytes": 1024, "library_name": ")" +
           std::string(1'000, 'L') + "\"}",
       "bytes, above \"max_file_bytes\" 1024"},
  };
  for (const Case& c : cases) {
    // Only SaveSettingsError is caught: another exception type fails the test and ends the loop,
    // while a wrong message lets the remaining cases run.
    try {
      parse_save_settings(c.json);
      ADD_FAILURE() << c.json << ": accepted";
    } catch (const SaveSettingsError& error) {
      EXPECT_NE(std::string(error.what()).find(c.fragment), std::string::npos)
          << c.json << ": " << error.what();
    }
  }
}

TEST(SaveFileSettings, TakesTheLongestNamesThatCanBeWritten) {
  // The longest name allowed, paired with the smallest file limit that is accepted, 1024.
  const std::string longest_file(kMaxSaveFileNameBytes, 'f');
  const SaveFileSettings settings = parse_save_settings(
      R"({"library_name": "Lib", "max_file_bytes": 1024, "file_name": ")" + longest_file + "\"}");
  EXPECT_EQ(settings.file_name, longest_file);
  // A library name of a million bytes is accepted once max_file_bytes, here at its top value
  // 16777216, leaves room for it.
  EXPECT_NO_THROW(parse_save_settings(R"({"file_name": "s", "max_file_bytes": 16777216, )"
                                      R"("library_name": ")" +
                                      std::string(1'000'000, 'L') + "\"}"));
}

TEST(SaveFileSettings, MissingConfigFileIsNamed) {
  try {
    load_save_settings("no/such/save.json");
    ADD_FAILURE() << "accepted";
  } catch (const SaveSettingsError& error) {
    EXPECT_NE(std::string(error.what()).find("no/such/save.json"), std::string::npos);
  }
}

}  // namespace
}  // namespace velmaro
