// The save slot: the player's return point into the city (position, yaw, the interior last
// entered, and whether the point is valid), held for the whole run by the first slot created.
// It can write the point to the save file and read it back, and it unloads queued scenes.
//
// The slot catches no errors: a failing operation ends with its error, which the engine logs
// around the hook. Load alone logs a damaged or unreadable file itself, naming the file, and
// then changes nothing.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/component.h"
#include "platform/engine/type_registry.h"

namespace velmaro {

class SaveSystem : public Component {
 public:
  // The one live slot; a later slot destroys its own object when it is created.
  static inline Ref<SaveSystem> instance;

  vec3 pos{0.0f};                           // the return point, world units
  bool saved = false;                       // pos and rot hold a point the city must use
  float rot = 0.0f;                         // yaw in degrees the player had when entering the door
  std::optional<std::string> level;         // the interior last entered from the city
  std::vector<std::string> scenesToUnload;  // unloaded, in order, on the next frame

  // The fixed return point of `level`, or p with x + 2 for any other level or none.
  void setPos(vec3 p);
  vec3 getPos() const { return pos; }
  void setRot(float p) { rot = p; }
  float getRot() const { return rot; }
  void setLevel(std::optional<std::string> l) { level = std::move(l); }
  const std::optional<std::string>& getLevel() const { return level; }
  void setSaved(bool l) { saved = l; }
  bool isSaved() const { return saved; }
  void addSceneToUnload(const std::string& name) { scenesToUnload.push_back(name); }

  // Writes pos, rot and level to the save file, whatever saved says. The file is replaced
  // whole or not at all: a failed save leaves the previous file as it was.
  void Save();
  // Reads the save file into pos (x + 2, or the home point for "xxHome"), rot and saved.
  // No file clears saved; a damaged file is logged and changes nothing.
  void Load();

  void on_create() override;
  void on_frame() override;
  // {"pos": [x, y, z], "rot", "level" (null when absent), "saved"}
  nlohmann::json slot_state() const;
  nlohmann::json dump_state() const override;  // the slot state and the unload queue
  static void describe(TypeBuilder<SaveSystem>& type);
};

}  // namespace velmaro
