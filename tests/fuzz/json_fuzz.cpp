// Feeds arbitrary text to both JSON readers. Whatever the fast reader accepts, the precise
// one must accept too and read to the same document, value for value and number kind for
// number kind; anything else is a fault of the fast reader.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/files/fast_json.h"
#include "platform/files/json_document.h"

namespace {

using nlohmann::json;

bool same(const json& a, const json& b) {
  if (a.type() != b.type()) return false;
  if (a.is_object()) {
    if (a.size() != b.size()) return false;
    for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j)
      if (i.key() != j.key() || !same(*i, *j)) return false;
    return true;
  }
  if (a.is_array()) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
      if (!same(a[i], b[i])) return false;
    return true;
  }
  return a == b;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto fast = velmaro::parse_json_fast(text);
  if (!fast) return 0;
  try {
    if (!same(*fast, velmaro::parse_json_precise(text, "fuzz"))) std::abort();
  } catch (const velmaro::JsonError&) {
    std::abort();
  }
  return 0;
}
