// Scene files: JSON under scenes/, one per scene name ("LoadingBars/scene2" is
// scenes/LoadingBars/scene2.json). Reading checks the whole file before anything is built.
//
// {
//   "objects": [
//     { "id": "wallet", "name": "Wallet", "tag": "Untagged", "layer": 0, "active": true,
//       "parent": "canvas", "position": [0, 0, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1],
//       "colliders": [ { "shape": "box", "center": [0, 0, 0], "size": [1, 1, 1], "trigger": true }
//       ], "body": { "kind": "kinematic", "gravity": false, "mass": 1 }, "components": [ { "type":
//       "MoneySave", "enabled": true, "fields": { "Text": "balance" } } ] }
//   ]
// }
//
// position, rotation (Euler degrees: pitch, yaw, roll) and scale are local to the parent.
// A reference field holds the id of an object of the same file, or null.
//
// What the physics world could not simulate is refused here, naming file and object: numbers
// beyond a float, collider sizes of 0 or less, a scale of 0 over colliders, a dynamic body's
// mass outside kMinBodyMass..kMaxBodyMass, parent chains deeper than kMaxHierarchyDepth,
// colliders that their own and their parents' positions and scales would take beyond
// kMaxColliderReach from the origin.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/math.h"
#include "platform/engine/shape.h"

namespace velmaro {

struct TypeInfo;
class TypeRegistry;

class SceneError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct ComponentData {
  const TypeInfo* type = nullptr;
  bool enabled = true;
  nlohmann::json fields;  // checked: every key is a field of the type with a valid value
};

struct ObjectData {
  std::string id;
  std::string name;
  std::string tag = "Untagged";
  int layer = 0;
  bool active = true;
  std::optional<std::string> parent;
  vec3 position{0.0f};
  vec3 rotation{0.0f};
  vec3 scale{1.0f};
  std::optional<ObjectShape> shape;
  std::vector<ComponentData> components;
};

struct SceneData {
  std::string name;
  std::string file;                 // as shown in messages, relative to the scene folder's parent
  std::vector<ObjectData> objects;  // parents before their children
};

// Hierarchies deeper than this are refused when a scene is read: transforms are composed
// along the parent chain, and no scene needs more than a few dozen levels.
inline constexpr std::size_t kMaxHierarchyDepth = 1000;

// How far from the origin, in units, a collider may reach: its size and centre and the
// object's place, each stretched by the scales of the object and its parents. Single-precision
// physics breaks down far before a float overflows (a scale of 1e38 makes a collider infinite);
// the game's world spans a few thousand units.
inline constexpr double kMaxColliderReach = 1e6;

// The file of a scene name under `scene_root`, or an error for a name that could leave it.
std::filesystem::path scene_path(const std::filesystem::path& scene_root, const std::string& name);

// Reads and checks a scene; throws SceneError naming file, object, component and field.
SceneData read_scene(const std::filesystem::path& scene_root, const std::string& name,
                     const TypeRegistry& types);
SceneData parse_scene(const std::string& text, const std::string& name, const std::string& file,
                      const TypeRegistry& types);

}  // namespace velmaro
