// The addresses the main menu opens, built from config/store.json:
//
//   web_host      the store's web host, e.g. "store.example.com"
//   this_game     this game's store id (an Android package name)
//   other_games   the store ids of the maker's seven other games, in button order
//   developer_id  the maker's developer id, a decimal number
//   privacy_url   the privacy page, a full https address on its own host
//
// Every value is checked before an address is made from it; a bad one throws
// std::runtime_error naming the file and the key, and nothing is opened.
#pragma once

#include <string>

namespace velmaro {

class Settings;

inline constexpr int kOtherGameCount = 7;

// The store details page of this game: what `Rate` opens and what a share carries.
std::string this_game_page(const Settings& settings);
// The store details page of the maker's other game `number`, 1 to kOtherGameCount.
std::string other_game_page(const Settings& settings, int number);
std::string developer_page(const Settings& settings);
std::string privacy_page(const Settings& settings);

}  // namespace velmaro
