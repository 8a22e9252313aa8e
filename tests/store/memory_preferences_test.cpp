/*
 * Exercises the in-memory preferences with no file involved; every test builds its own
 * MemoryPreferences, so nothing passes between them. A write shows in reads and in
 * has_unsaved_changes() at once, and save() commits only if a write changed something, though each
 * call to it is counted.
 */
#include <gtest/gtest.h>

#include "platform/store/store.h"
#include "tests/store/store_test_support.h"

namespace velmaro {
namespace {

TEST(MemoryPreferences, MissingKeysReadTheirFallback) {
  MemoryPreferences prefs;
  EXPECT_EQ(prefs.get_int("Int"), 0);
  EXPECT_EQ(prefs.get_int("Int", 7), 7);
  EXPECT_EQ(prefs.get_string("LevelName"), "");
  EXPECT_EQ(prefs.get_string("LevelName", "City"), "City");
  // The reads above must not create the key, whichever fallback they returned.
  EXPECT_FALSE(prefs.has_key("Int"));
  EXPECT_TRUE(prefs.all_ints().empty());
  EXPECT_TRUE(prefs.all_strings().empty());
}

TEST(MemoryPreferences, IntsAndStringsAreSeparateNamespaces) {
  MemoryPreferences prefs;
  prefs.set_int("k", 5);
  prefs.set_string("k", "five");
  EXPECT_EQ(prefs.get_int("k"), 5);
  EXPECT_EQ(prefs.get_string("k"), "five");
  EXPECT_TRUE(prefs.has_key("k"));
  EXPECT_EQ(prefs.all_ints(), (std::map<std::string, std::int32_t>{{"k", 5}}));
  EXPECT_EQ(prefs.all_strings(), (std::map<std::string, std::string>{{"k", "five"}}));
  EXPECT_FALSE(prefs.has_key("other"));
  // A stored empty string still makes the key exist, although get_string() would return the same
  // text for a missing key.
  prefs.set_string("only_string", "");
  EXPECT_TRUE(prefs.has_key("only_string"));
  EXPECT_EQ(prefs.get_int("only_string", 3), 3);
}

TEST(MemoryPreferences, SaveCountsCallsAndCommitsOnlyChanges) {
  MemoryPreferences prefs;
  prefs.save();
  EXPECT_EQ(prefs.save_calls(), 1);
  EXPECT_EQ(prefs.commits(), 0);

  // Writing 0 to a missing key creates it: a change.
  prefs.set_int("Int", 0);
  EXPECT_TRUE(prefs.has_key("Int"));
  EXPECT_TRUE(prefs.has_unsaved_changes());
  prefs.save();
  EXPECT_EQ(prefs.commits(), 1);
  EXPECT_FALSE(prefs.has_unsaved_changes());

  prefs.set_int("Int", 0);
  prefs.set_string("LevelName", "City");
  prefs.save();
  EXPECT_EQ(prefs.commits(), 2);
  prefs.set_string("LevelName", "City");
  EXPECT_FALSE(prefs.has_unsaved_changes());
  prefs.save();
  // Saves 1 and 4 found nothing pending. Save 2 had the new 0 and save 3 the new level name, which
  // gives the two commits.
  EXPECT_EQ(prefs.save_calls(), 4);
  EXPECT_EQ(prefs.commits(), 2);
}

TEST(MemoryPreferences, WalletStepWithUnchangedValuesCommitsNothing) {
  MemoryPreferences prefs;
  const auto keys = store_test::wallet_keys();
  for (const auto& key : keys) prefs.set_int(key, 0);
  prefs.save();
  for (int frame = 0; frame < 100; ++frame) {
    for (const auto& key : keys) prefs.set_int(key, prefs.get_int(key));
    prefs.save();
  }
  // The single commit holds the initial zeros; 100 frames of writing back equal values add none.
  EXPECT_EQ(prefs.commits(), 1);
  EXPECT_EQ(prefs.all_ints().size(), 34u);
}

}  // namespace
}  // namespace velmaro
