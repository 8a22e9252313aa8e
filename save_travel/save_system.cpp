/*
 * Keeps the return point in memory and carries it to and from the save file. setPos consults the
 * stored level, so setLevel has to come first. Save and Load look up the path and settings on each
 * call, and Load assigns fields only after the record has been read and its numbers checked.
 */
#include "save_travel/save_system.h"

#include <cmath>
#include <filesystem>

#include "platform/engine/log.h"
#include "platform/engine/scenes.h"
#include "platform/engine/world.h"
#include "platform/services/os.h"
#include "save_travel/player_data_file.h"
#include "save_travel/return_points.h"
#include "save_travel/save_file_error.h"
#include "save_travel/save_slot_file.h"

namespace velmaro {

namespace {

// The reader takes any float; a position or yaw that is not finite can only come from damage
// and would send the player nowhere. Names the first such member, or null.
const char* non_finite_member(const PlayerData& record) {
  if (!std::isfinite(record.x)) return "x";
  if (!std::isfinite(record.y)) return "y";
  if (!std::isfinite(record.z)) return "z";
  if (!std::isfinite(record.r)) return "r";
  return nullptr;
}

}  // namespace

void SaveSystem::on_create() {
  // The alive test lets a new slot take over once the earlier one is gone. The early return stops
  // a duplicate from being kept across loads or replacing `instance`.
  if (instance.alive() && instance.get_or_null() != this) {
    destroy(object());
    return;
  }
  object().keep_across_loads();
  instance = this;
}

// With no level, (10, 0, 5) is stored as (12, 0, 5); with "ToHome1", p is ignored.
void SaveSystem::setPos(vec3 p) {
  if (const auto fixed = door_return_point(level))
    pos = *fixed;
  else
    pos = {p.x + kReturnOffsetX, p.y, p.z};
}

void SaveSystem::Save() {
  const SaveSlotFile file =
      find_save_slot_file(services().settings(), services().os().data_directory());
  save_player_data_file(file.path, PlayerData{pos.x, pos.y, pos.z, rot, level}, file.settings);
}

void SaveSystem::Load() {
  // This stands outside the try, so a settings fault leaves Load as SaveSettingsError instead of
  // being logged here.
  const SaveSlotFile file =
      find_save_slot_file(services().settings(), services().os().data_directory());
  std::optional<PlayerData> record;
  try {
    record = load_player_data_file(file.path, file.settings);
  } catch (const SaveFileError& error) {
    log_error("save file " + file.path.string() + ": " + error.what());
    return;
  } catch (const std::filesystem::filesystem_error& error) {
    log_error(error.what());
    return;
  }
  // Only `saved` is cleared; pos, rot and level keep their values.
  if (!record) {
    saved = false;
    return;
  }
  if (const char* member = non_finite_member(*record)) {
    log_error("save file " + file.path.string() + ": member \"" + member +
              "\" is not a finite number");
    return;
  }

  // The record's level chooses the position but is not copied into `level`. A record without one
  // compares unequal and takes the offset branch, where a stored x of 100 becomes 102.
  if (record->l == kHomeLevel)
    pos = home_return_point();
  else
    pos = {record->x + kReturnOffsetX, record->y, record->z};
  rot = record->r;
  saved = true;
}

void SaveSystem::on_frame() {
  if (scenesToUnload.empty()) return;
  // Each unload completes before the next name; a name that is not loaded is logged by the
  // scenes and skipped.
  for (const std::string& name : scenesToUnload) world().scenes().unload(name);
  scenesToUnload.clear();
}

nlohmann::json SaveSystem::slot_state() const {
  // Both arms for the level are wrapped as json because a conditional expression needs one common
  // type.
  return {{"pos", {pos.x, pos.y, pos.z}},
          {"rot", rot},
          {"level", level ? nlohmann::json(*level) : nlohmann::json(nullptr)},
          {"saved", saved}};
}

nlohmann::json SaveSystem::dump_state() const {
  nlohmann::json state = slot_state();
  state["scenesToUnload"] = scenesToUnload;
  return state;
}

void SaveSystem::describe(TypeBuilder<SaveSystem>& type) {
  type.field("pos", &SaveSystem::pos)
      .field("saved", &SaveSystem::saved)
      .field("rot", &SaveSystem::rot)
      .field("level", &SaveSystem::level)
      .field("scenesToUnload", &SaveSystem::scenesToUnload)
      .operation("Save", &SaveSystem::Save)
      .operation("Load", &SaveSystem::Load)
      .operation("addSceneToUnload", &SaveSystem::addSceneToUnload);
}

}  // namespace velmaro
