/*
 * Hands out materials by world and name from one process-wide table of weak pointers, where a
 * lookup succeeds only while somebody still holds the material.
 */
#include "platform/packages/material.h"

#include <map>
#include <utility>

namespace velmaro {
namespace {

using Key = std::pair<const World*, std::string>;

std::map<Key, std::weak_ptr<Material>>& table() {
  static std::map<Key, std::weak_ptr<Material>> materials;
  return materials;
}

}  // namespace

std::shared_ptr<Material> MaterialLibrary::shared(const World& world, const std::string& name) {
  auto& materials = table();
  Key key{&world, name};
  if (auto it = materials.find(key); it != materials.end())
    if (auto material = it->second.lock()) return material;
  // Dead entries are swept only when a material is made, which keeps the table from growing as
  // worlds come and go.
  std::erase_if(materials, [](const auto& entry) { return entry.second.expired(); });
  auto material = std::make_shared<Material>(Material{name});
  materials[std::move(key)] = material;
  return material;
}

std::shared_ptr<Material> MaterialLibrary::find(const World& world, const std::string& name) {
  const auto& materials = table();
  auto it = materials.find(Key{&world, name});
  // An expired entry also yields null, since lock() then returns an empty pointer.
  return it == materials.end() ? nullptr : it->second.lock();
}

}  // namespace velmaro
