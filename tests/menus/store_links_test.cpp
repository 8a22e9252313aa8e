/*
 * Checks the store addresses built from the "store" settings, first with good values and then with
 * one bad value at a time. An in-memory settings class stands in for the configuration file, and
 * each page function reads from it and returns an address or throws. The bad cases run through one
 * table, so a new rule needs just a new row.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "menus/store_links.h"
#include "platform/services/settings.h"

namespace velmaro::testing {
namespace {

using nlohmann::json;

class StoreSettings final : public Settings {
 public:
  // Public and mutable so a test can overwrite a single key while the others stay valid.
  json store = json::parse(R"({
    "web_host": "store.example.com",
    "this_game": "com.example.game",
    "other_games": ["com.example.a", "com.example.b", "com.example.c", "com.example.d",
                    "com.example.e", "com.example.f", "com.example.g"],
    "developer_id": "1234567890",
    "privacy_url": "https://example.org/privacy"
  })");
  const json& file(std::string_view name) const override {
    // A page function that asks for another file name fails here instead of silently getting store
    // data.
    if (name != "store") throw std::runtime_error("no such file");
    return store;
  }
};

TEST(StoreLinks, PagesAreBuiltOnTheStoreHost) {
  const StoreSettings settings;
  EXPECT_EQ(this_game_page(settings),
            "https://store.example.com/store/apps/details?id=com.example.game");
  // Game numbers start at 1 while the array starts at 0: game 1 is element 0 (a) and game 7 is
  // element 6 (g), so both ends are covered.
  EXPECT_EQ(other_game_page(settings, 1),
            "https://store.example.com/store/apps/details?id=com.example.a");
  EXPECT_EQ(other_game_page(settings, 7),
            "https://store.example.com/store/apps/details?id=com.example.g");
  EXPECT_EQ(developer_page(settings), "https://store.example.com/store/apps/dev?id=1234567890");
  EXPECT_EQ(privacy_page(settings), "https://example.org/privacy");
}

// A value that would change the address's meaning is refused with the key that holds it.
TEST(StoreLinks, EachBadValueIsOneErrorNamingItsKey) {
  // One bad value: the key it replaces, the page that reads that key, and text the error must
  // contain.
  struct Case {
    const char* pointer;
    json value;
    std::function<std::string(const Settings&)> page;
    const char* message;
  };
  const auto game_page = [](const Settings& s) { return this_game_page(s); };
  // Error messages use the array index, not the game number, so asking for game 3 is reported as
  // /other_games/2. The number 7 for the host checks the type, while the other rows check the
  // content of a string.
  const Case cases[] = {
      {"/web_host", "evil.example.com/x?", game_page,
       "config/store.json: /web_host must be a host name, not \"evil.example.com/x?\""},
      {"/web_host", "", game_page, "/web_host must be a host name"},
      {"/web_host", 7, game_page, "config/store.json: /web_host must be a string"},
      {"/this_game", "com.example.game&id=other", game_page,
       "/this_game must be an Android package name"},
      {"/this_game", "velmaro", game_page, "/this_game must be an Android package name"},
      {"/other_games/2", "com..example", [](const Settings& s) { return other_game_page(s, 3); },
       "/other_games/2 must be an Android package name"},
      {"/developer_id", "12ab", [](const Settings& s) { return developer_page(s); },
       "/developer_id must be a decimal number"},
      {"/privacy_url", "javascript:alert(1)", [](const Settings& s) { return privacy_page(s); },
       "/privacy_url must be an https address"},
      {"/privacy_url", "https://example.org/a b", [](const Settings& s) { return privacy_page(s); },
       "/privacy_url must be an https address"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pointer + (" = " + c.value.dump()));
    // Built afresh for each row, so an earlier bad value cannot cause a later row's error.
    StoreSettings settings;
    settings.store[json::json_pointer(c.pointer)] = c.value;
    try {
      c.page(settings);
      // Reached only if the page function returned normally, which means the bad value was
      // accepted.
      ADD_FAILURE() << "accepted";
    } catch (const std::runtime_error& error) {
      // A substring match lets some rows spell out the file prefix and others give just the part
      // that matters.
      EXPECT_THAT(error.what(), ::testing::HasSubstr(c.message));
    }
  }
}

}  // namespace
}  // namespace velmaro::testing
