// The game's own scene files, read with the game's registry, and what the scene checks need
// to look at them: a world to build them in, the types the game folders add, and how far a
// point lies from a trigger volume.
#pragma once

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/headless_game.h"
#include "game/game_types.h"
#include "platform/engine/scene_file.h"
#include "platform/engine/scenes.h"
#include "platform/engine/shape.h"
#include "platform/engine/type_registry.h"
#include "platform/engine/ui.h"
#include "platform/packages/package_types.h"
#include "tests/game/game_fixture.h"

namespace velmaro::testing {

inline const std::filesystem::path kSceneRoot =
    std::filesystem::path(VELMARO_SOURCE_DIR) / "scenes";

// The city chunks the city streams in beside itself; they are never the active scene.
inline const std::set<std::string> kStreamedChunks{"CityNorth", "CitySouth"};

// Every scene name under scenes/ ("LoadingBars/scene2" for scenes/LoadingBars/scene2.json).
inline std::vector<std::string> scene_names() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(kSceneRoot))
    if (entry.is_regular_file() && entry.path().extension() == ".json")
      names.push_back(
          std::filesystem::relative(entry.path(), kSceneRoot).replace_extension().generic_string());
  std::sort(names.begin(), names.end());
  return names;
}

inline const TypeRegistry& game_registry() {
  static const TypeRegistry types = [] {
    TypeRegistry registry;
    register_game_types(registry);
    return registry;
  }();
  return types;
}

// The types the game folders register: all of the game's but the engine's and the packages'.
inline std::set<std::string> game_component_types() {
  TypeRegistry platform;
  register_engine_types(platform);
  register_package_types(platform);
  std::set<std::string> names;
  for (const auto& name : game_registry().names())
    if (!platform.find(name)) names.insert(name);
  return names;
}

// Every scene that reads and checks; a scene that does not is left out here and reported by
// the test that reads them all.
inline const std::map<std::string, SceneData>& all_scenes() {
  static const std::map<std::string, SceneData> scenes = [] {
    std::map<std::string, SceneData> read;
    for (const auto& name : scene_names()) {
      try {
        read.emplace(name, read_scene(kSceneRoot, name, game_registry()));
      } catch (const SceneError&) {
      }
    }
    return read;
  }();
  return scenes;
}

inline const ComponentData* find_component(const ObjectData& object, const std::string& type) {
  for (const auto& component : object.components)
    if (component.type->name == type) return &component;
  return nullptr;
}

inline const ObjectData* find_object(const SceneData& scene, const std::string& id) {
  for (const auto& object : scene.objects)
    if (object.id == id) return &object;
  return nullptr;
}

// The scenes built side by side in one world, without starting them.
struct BuiltScenes {
  HeadlessGame game;
  explicit BuiltScenes(const std::string& name) : game(project_options(name)) {}
  void add(const std::string& scene) { game.world().scenes().add_scene(all_scenes().at(scene)); }
  std::vector<Object*> objects() const { return const_cast<HeadlessGame&>(game).world().objects(); }
};

inline vec3 world_scale(const Object& object) {
  vec3 scale = glm::abs(object.local_scale());
  for (const Object* p = object.parent(); p; p = p->parent()) scale *= glm::abs(p->local_scale());
  return scale;
}

// How far `point` lies outside the collider on `object` (0 inside), in world units, from the
// object's world position, rotation and scale; as the physics system sizes colliders.
inline float distance_outside(const Object& object, const ColliderData& collider, vec3 point) {
  const vec3 scale = world_scale(object);
  const vec3 center = object.position() + object.rotation() * (collider.center * scale);
  switch (collider.shape) {
    case ColliderShape::box: {
      const vec3 local = glm::inverse(object.rotation()) * (point - center);
      const vec3 half = collider.size * scale * 0.5f;
      return glm::length(glm::max(glm::abs(local) - half, vec3(0.0f)));
    }
    case ColliderShape::sphere: {
      const float radius = collider.size.x * std::max({scale.x, scale.y, scale.z});
      return std::max(glm::distance(point, center) - radius, 0.0f);
    }
    case ColliderShape::capsule: {
      const float radius = collider.size.x * std::max(scale.x, scale.z);
      const float half_line = std::max(collider.size.y * scale.y * 0.5f - radius, 0.0f);
      const vec3 axis = object.rotation() * vec3(0, 1, 0);
      const float along = std::clamp(glm::dot(point - center, axis), -half_line, half_line);
      return std::max(glm::distance(point, center + axis * along) - radius, 0.0f);
    }
    case ColliderShape::cylinder: {
      const float radius = collider.size.x * std::max(scale.x, scale.z);
      const vec3 local = glm::inverse(object.rotation()) * (point - center);
      const float across = std::max(std::hypot(local.x, local.z) - radius, 0.0f);
      const float up = std::max(std::abs(local.y) - collider.size.y * scale.y * 0.5f, 0.0f);
      return std::hypot(across, up);
    }
  }
  return 0.0f;
}

}  // namespace velmaro::testing
