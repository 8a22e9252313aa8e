// The in-memory table both stores are built on (a local header of platform/store).
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <unordered_set>

#include "platform/store/value_table.h"

namespace velmaro::store_detail {
namespace {

// The table compares only hashes and lengths for keys of up to 8 bytes, which is exact only
// if such keys never share a hash with another key of their length.
TEST(ValueTable, ShortKeysOfOneLengthNeverShareAHash) {
  std::unordered_set<std::uint64_t> one, two;
  for (int a = 0; a < 256; ++a) {
    const char c[1] = {static_cast<char>(a)};
    EXPECT_TRUE(one.insert(hash_key(std::string_view(c, 1))).second);
    for (int b = 0; b < 256; ++b) {
      const char d[2] = {static_cast<char>(a), static_cast<char>(b)};
      EXPECT_TRUE(two.insert(hash_key(std::string_view(d, 2))).second);
    }
  }
  std::mt19937_64 rng(7);
  for (std::size_t length = 3; length <= 8; ++length) {
    std::set<std::string> keys;
    std::unordered_set<std::uint64_t> hashes;
    while (keys.size() < 20'000) {
      std::string key(length, '\0');
      // Mostly letters and digits, to look like real keys that differ in one place.
      for (char& c : key) c = static_cast<char>("aaaaaIntd0123456789"[rng() % 19]);
      if (rng() % 4 == 0) key[rng() % length] = static_cast<char>(rng());
      if (keys.insert(key).second) {
        EXPECT_TRUE(hashes.insert(hash_key(key)).second) << "length " << length;
      }
    }
  }
}

TEST(ValueTable, LongKeysDifferingInAnyOneByteAreDifferent) {
  for (std::size_t length = 9; length <= 24; ++length) {
    const std::string a(length, 'k');
    EXPECT_TRUE(same_long_bytes(a.data(), std::string(a).data(), length));
    for (std::size_t i = 0; i < length; ++i) {
      std::string b = a;
      b[i] = 'j';
      EXPECT_FALSE(same_long_bytes(a.data(), b.data(), length)) << length << " at " << i;
    }
  }
}

TEST(ValueTable, HoldsManyKeysShortAndLong) {
  IntTable table;
  std::vector<std::string> keys;
  for (int i = 0; i < 5000; ++i) keys.push_back("k" + std::to_string(i));
  // Long keys that differ only in one middle byte or only at the end.
  for (int i = 0; i < 200; ++i)
    keys.push_back("long-prefix-" + std::string(1, static_cast<char>('A' + i % 26)) + "-suffix" +
                   std::to_string(i / 26));
  for (int i = 0; i < 100; ++i) keys.push_back(std::string(40, 'x') + std::to_string(i));
  keys.push_back("");
  for (std::size_t i = 0; i < keys.size(); ++i) table.set(keys[i], static_cast<std::int32_t>(i));
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const std::int32_t* value = table.find(keys[i]);
    ASSERT_NE(value, nullptr) << keys[i];
    EXPECT_EQ(*value, static_cast<std::int32_t>(i));
  }
  EXPECT_EQ(table.find("k5000"), nullptr);
  EXPECT_EQ(table.find(std::string(40, 'x')), nullptr);
  EXPECT_EQ(table.all().size(), keys.size());
}

TEST(ValueTable, ListsEachChangedEntryOnceInTheOrderItChanged) {
  StringTable table;
  table.load("a", "1");
  table.load("b", "1");
  EXPECT_FALSE(table.dirty());
  table.set("b", "2");
  table.set("a", "1");  // unchanged
  table.set("c", "");
  table.set("b", "3");
  std::vector<std::pair<std::string, std::string>> seen;
  table.for_each_dirty([&](const std::string& key, const std::string& value) {
    seen.emplace_back(key, value);
    return true;
  });
  EXPECT_EQ(seen, (std::vector<std::pair<std::string, std::string>>{{"b", "3"}, {"c", ""}}));
  table.mark_clean();
  EXPECT_FALSE(table.dirty());
  table.set("c", "");
  EXPECT_FALSE(table.dirty());
}

}  // namespace
}  // namespace velmaro::store_detail
