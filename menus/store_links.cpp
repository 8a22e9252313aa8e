/*
 * Reads the store settings and joins them into addresses. Each builder fetches a raw value, tests
 * it against a narrow pattern, and either uses it or ends in reject(). The patterns for hosts and
 * ids admit no character that needs escaping, so the parts are joined as they stand. The privacy
 * address is not assembled but returned whole once its characters, scheme and host have passed.
 */
#include "menus/store_links.h"

#include <algorithm>
#include <stdexcept>

#include "platform/services/settings.h"

namespace velmaro {
namespace {

constexpr const char* kFile = "store";
constexpr const char* kDetailsPath = "/store/apps/details?id=";
constexpr const char* kDeveloperPath = "/store/apps/dev?id=";

// It does not return, so code after a call can count on a value that passed. The key is shown with
// its leading slash, as in "/web_host must be a host name".
[[noreturn]] void reject(const std::string& key, const std::string& value, const char* rule) {
  throw std::runtime_error("config/store.json: " + key + " must be " + rule + ", not \"" + value +
                           "\"");
}

// Plain range comparisons keep this and the next two tests to ASCII, whatever the locale and
// whether or not char is signed.
bool is_lower_alnum(char c) {
  return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}
bool is_letter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// Dot-separated labels of lower-case letters, digits and inner hyphens.
bool is_host_name(const std::string& host) {
  // 253 characters is the longest a DNS name can be in text form.
  if (host.empty() || host.size() > 253) return false;
  std::size_t start = 0;
  // The <= gives a name ending in a dot one more turn: for "a." start reaches 2, the label is
  // empty and the name is refused.
  while (start <= host.size()) {
    // Without a further dot find() returns npos, which min() turns into the length; start then
    // passes the end and the loop stops.
    const std::size_t end = std::min(host.find('.', start), host.size());
    const std::string label = host.substr(start, end - start);
    if (label.empty() || label.front() == '-' || label.back() == '-') return false;
    if (!std::all_of(label.begin(), label.end(),
                     [](char c) { return is_lower_alnum(c) || c == '-'; }))
      return false;
    start = end + 1;
  }
  return true;
}

// Two or more dot-separated names, each a letter followed by letters, digits or underscores:
// nothing in it needs escaping in a query.
bool is_package_name(const std::string& id) {
  int parts = 0;
  std::size_t start = 0;
  // The same walk as in is_host_name, so an empty id or a trailing dot fails on an empty part.
  // "com.example" counts 2 parts and passes; "example" counts 1 and does not.
  while (start <= id.size()) {
    const std::size_t end = std::min(id.find('.', start), id.size());
    const std::string part = id.substr(start, end - start);
    if (part.empty() || !is_letter(part.front())) return false;
    if (!std::all_of(part.begin(), part.end(),
                     [](char c) { return is_letter(c) || is_digit(c) || c == '_'; }))
      return false;
    ++parts;
    start = end + 1;
  }
  return parts >= 2;
}

std::string host(const Settings& settings) {
  const std::string value = settings.text(kFile, "/web_host");
  if (!is_host_name(value)) reject("/web_host", value, "a host name");
  return value;
}

std::string details_page(const Settings& settings, const std::string& key) {
  const std::string id = settings.text(kFile, key);
  // The id is checked before the host is read, so when both are bad the error names the id.
  if (!is_package_name(id)) reject(key, id, "an Android package name");
  return "https://" + host(settings) + kDetailsPath + id;
}

}  // namespace

std::string this_game_page(const Settings& settings) {
  return details_page(settings, "/this_game");
}

std::string other_game_page(const Settings& settings, int number) {
  if (number < 1 || number > kOtherGameCount)
    throw std::out_of_range("there is no other game " + std::to_string(number));
  // Buttons count from 1 and the list from 0: game 7 reads "/other_games/6".
  return details_page(settings, "/other_games/" + std::to_string(number - 1));
}

std::string developer_page(const Settings& settings) {
  const std::string id = settings.text(kFile, "/developer_id");
  // The id stays text, so its length cannot overflow a number and leading zeros survive.
  if (id.empty() || !std::all_of(id.begin(), id.end(), is_digit))
    reject("/developer_id", id, "a decimal number");
  return "https://" + host(settings) + kDeveloperPath + id;
}

std::string privacy_page(const Settings& settings) {
  const std::string url = settings.text(kFile, "/privacy_url");
  constexpr std::string_view kScheme = "https://";
  // Refuses spaces, control characters, quotes, angle brackets, backslashes and all non-ASCII
  // bytes. The casts matter where char is signed, since such bytes would otherwise be negative.
  const bool plain = std::none_of(url.begin(), url.end(), [](char c) {
    return static_cast<unsigned char>(c) <= ' ' || c == '"' || c == '<' || c == '>' || c == '\\' ||
           static_cast<unsigned char>(c) >= 0x7f;
  });
  // An address without the scheme leaves rest empty, which is_host_name refuses, so the test below
  // covers the scheme too.
  const std::string rest = url.rfind(kScheme, 0) == 0 ? url.substr(kScheme.size()) : "";
  // The host runs to the first slash, question mark or hash, or to the end. A port or user name
  // fails here, because ":" and "@" are not host characters.
  if (!plain || !is_host_name(rest.substr(0, rest.find_first_of("/?#"))))
    reject("/privacy_url", url, "an https address");
  return url;
}

}  // namespace velmaro
