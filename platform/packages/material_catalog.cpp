/*
 * Turns the parsed materials JSON into a map of looks, refusing the whole file at the first
 * mistake. Reading checks the root, then passes each entry through a short-lived reader that
 * either returns a value, falls back on a default, or throws with the path of the faulty key.
 * Lookups afterwards do no checking of their own: the fallback for unknown names relies on reading
 * having insisted on a "Default" entry.
 */
#include "platform/packages/material_catalog.h"

#include <algorithm>
#include <array>
#include <utility>

namespace velmaro {
namespace {

// Serves lookup by name and the list in error messages. The count must match the rows: with a row
// too few, the spare element would be a none with an empty name, which an empty string would
// match.
constexpr std::array<std::pair<TextureKind, std::string_view>, 11> kTextures{{
    {TextureKind::none, "none"},
    {TextureKind::road, "road"},
    {TextureKind::sidewalk, "sidewalk"},
    {TextureKind::bricks, "bricks"},
    {TextureKind::windows, "windows"},
    {TextureKind::water, "water"},
    {TextureKind::grass, "grass"},
    {TextureKind::poster, "poster"},
    {TextureKind::checker, "checker"},
    {TextureKind::stripes, "stripes"},
    {TextureKind::wood, "wood"},
}};

// A new property must be listed here as well as read below, or entries using it are refused as
// having an unknown key.
const std::array<std::string_view, 7> kKeys{"color",          "texture",        "texture_scale",
                                            "texture_metres", "texture_offset", "emissive",
                                            "texture_filter"};

// Keeps a view of the file name and a reference to the entry, so it must not outlive either;
// read() makes a fresh one for each material.
class Reader {
 public:
  Reader(std::string_view file, std::string name, const nlohmann::json& entry)
      : file_(file), name_(std::move(name)), entry_(entry) {}

  // Being noreturn lets texture() and filter() end on a call to it without returning a value.
  [[noreturn]] void fail(std::string_view key, const std::string& what) const {
    throw MaterialConfigError(std::string(file_) + ": /materials/" + name_ + "/" +
                              std::string(key) + ": " + what);
  }

  template <int N>
  glm::vec<N, float> vector(std::string_view key, glm::vec<N, float> fallback, float low,
                            float high) const {
    // The fallback skips the range check, which is how texture_metres can stay at 0, meaning
    // unused, though a written value that low is refused.
    if (!entry_.contains(key)) return fallback;
    const auto& v = entry_.at(std::string(key));
    glm::vec<N, float> out;
    if (!v.is_array() || v.size() != N) fail(key, "expected " + std::to_string(N) + " numbers");
    for (int i = 0; i < N; ++i) {
      if (!v[i].is_number()) fail(key, "expected " + std::to_string(N) + " numbers");
      const double x = v[i].get<double>();
      // Phrased as a negation so that NaN, for which both comparisons are false, fails too.
      if (!(x >= low && x <= high))
        fail(key, "each number must lie in [" + trimmed(low) + ", " + trimmed(high) + "]");
      out[i] = static_cast<float>(x);
    }
    return out;
  }

  TextureKind texture() const {
    if (!entry_.contains("texture")) return TextureKind::none;
    const auto& v = entry_.at("texture");
    if (!v.is_string()) fail("texture", "expected a texture name");
    if (auto kind = texture_kind_from_name(v.get<std::string>())) return *kind;
    fail("texture", "unknown texture \"" + v.get<std::string>() + "\"; expected one of " +
                        texture_kind_names());
  }

  TextureFilter filter() const {
    if (!entry_.contains("texture_filter")) return TextureFilter::linear;
    const auto& v = entry_.at("texture_filter");
    if (v == "linear") return TextureFilter::linear;
    if (v == "nearest") return TextureFilter::nearest;
    fail("texture_filter", "expected \"linear\" or \"nearest\"");
  }

 private:
  static std::string trimmed(float x) {
    std::string s = std::to_string(x);
    // std::to_string writes six decimals, so 10000 arrives as "10000.000000". Stripping zeros
    // stops at the point, which keeps the whole part's own zeros, and the point goes next, leaving
    // "10000".
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.') s.pop_back();
    return s;
  }
  std::string_view file_;
  std::string name_;
  const nlohmann::json& entry_;
};

}  // namespace

std::optional<TextureKind> texture_kind_from_name(std::string_view name) {
  for (const auto& [kind, n] : kTextures)
    if (n == name) return kind;
  return std::nullopt;
}

std::string texture_kind_names() {
  std::string all;
  for (const auto& [kind, name] : kTextures) {
    if (!all.empty()) all += ", ";
    all += '"';
    all += name;
    all += '"';
  }
  return all;
}

MaterialCatalog MaterialCatalog::read(const nlohmann::json& root, std::string_view file) {
  const std::string where(file);
  if (!root.is_object() || !root.contains("materials") || !root.at("materials").is_object())
    throw MaterialConfigError(where + ": /materials must be an object of named materials");
  // Any other top-level key is an error, so a misspelt one is reported instead of silently
  // ignored.
  for (const auto& [key, value] : root.items())
    if (key != "materials") throw MaterialConfigError(where + ": /" + key + ": unknown key");
  MaterialCatalog catalog;
  for (const auto& [name, entry] : root.at("materials").items()) {
    Reader reader(file, name, entry);
    // Must come before the key checks and the reader's lookups, which assume an object.
    if (!entry.is_object())
      throw MaterialConfigError(where + ": /materials/" + name + " must be an object");
    for (const auto& [key, value] : entry.items())
      if (std::find(kKeys.begin(), kKeys.end(), key) == kKeys.end())
        reader.fail(key, "unknown key");
    if (!entry.contains("color")) reader.fail("color", "missing");
    // Scales are bounded so that a typo cannot make texture coordinates lose all precision.
    MaterialLook look;
    look.color = reader.vector<3>("color", look.color, 0.0f, 1.0f);
    look.texture = reader.texture();
    look.texture_scale = reader.vector<2>("texture_scale", look.texture_scale, -10000.0f, 10000.0f);
    look.texture_metres = reader.vector<2>("texture_metres", look.texture_metres, 0.1f, 1000.0f);
    look.texture_offset =
        reader.vector<2>("texture_offset", look.texture_offset, -10000.0f, 10000.0f);
    look.emissive = reader.vector<3>("emissive", look.emissive, 0.0f, 10.0f);
    look.filter = reader.filter();
    catalog.looks_.emplace(name, look);
  }
  // look() depends on this check, since it fetches "Default" without testing for it.
  if (!catalog.find("Default"))
    throw MaterialConfigError(where +
                              ": /materials/Default: missing; every renderer falls back on it");
  return catalog;
}

// The pointer leads into the catalog's own map, so it must not be used after the catalog is gone.
const MaterialLook* MaterialCatalog::find(std::string_view name) const {
  const auto it = looks_.find(name);
  return it == looks_.end() ? nullptr : &it->second;
}

const MaterialLook& MaterialCatalog::look(std::string_view name) const {
  if (const MaterialLook* found = find(name)) return *found;
  return looks_.at("Default");
}

// Sorted by name, as the map keeps its keys in order.
std::vector<std::string> MaterialCatalog::names() const {
  std::vector<std::string> all;
  for (const auto& [name, look] : looks_) all.push_back(name);
  return all;
}

}  // namespace velmaro
