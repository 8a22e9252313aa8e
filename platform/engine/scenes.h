// Loaded scenes and changes between them. Loads by name replace every scene but the objects
// kept across loads; additive loads add one. A background load reads and checks its file on a
// worker thread and builds on the main thread; it completes at the end of the frame after the
// one that asked for it, whatever the worker's speed, so runs stay repeatable.
#pragma once

#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/object.h"
#include "platform/engine/scene_file.h"

namespace velmaro {

class World;

// A load or unload under way; the asker may keep it and read its progress.
class SceneOperation {
 public:
  enum class Kind { load, additive_load, unload };
  SceneOperation(Kind kind, std::string scene) : kind_(kind), scene_(std::move(scene)) {}

  Kind kind() const { return kind_; }
  const std::string& scene() const { return scene_; }
  float progress() const { return progress_; }  // 0 until done, then 1
  bool done() const { return done_; }
  bool failed() const { return failed_; }

 private:
  friend class Scenes;
  Kind kind_;
  std::string scene_;
  float progress_ = 0.0f;
  bool done_ = false;
  bool failed_ = false;
  long requested_frame_ = 0;
  std::future<SceneData> data_;
};

class Scenes {
 public:
  explicit Scenes(World& world) : world_(world) {}

  void set_root(std::filesystem::path scene_root) { root_ = std::move(scene_root); }
  const std::filesystem::path& root() const { return root_; }

  std::string active_name() const;
  SceneId active_id() const { return active_; }
  std::vector<std::string> loaded_names() const;  // in load order
  bool is_loaded(const std::string& name) const;
  // The name of a loaded scene; "kept" for objects kept across loads.
  std::string name_of(SceneId id) const;

  // Replaces the scenes at once; false (and logged) when the scene cannot be read.
  bool load_now(const std::string& name);
  // Replaces the scenes at the end of this frame; a bad scene is logged now and changes nothing.
  void load(const std::string& name);
  std::shared_ptr<SceneOperation> load_in_background(const std::string& name, bool additive);
  // Destroys the scene's objects at once; false (and logged) when no such scene is loaded.
  bool unload(const std::string& name);
  std::shared_ptr<SceneOperation> unload_in_background(const std::string& name);

  // Builds already-read scene data as one more loaded scene, at once (tests and tools).
  SceneId add_scene(const SceneData& data) { return build(data); }

  // Operations not yet done, in the order asked.
  const std::vector<std::shared_ptr<SceneOperation>>& operations() const { return operations_; }

  // Scene changes asked for during the frame and background work coming due.
  void apply_pending();

 private:
  struct Record {
    SceneId id;
    std::string name;
  };
  SceneId build(const SceneData& data);
  void replace_with(const SceneData& data);
  void finish(SceneOperation& operation);
  const Record* find(const std::string& name) const;
  void remove(SceneId id);

  World& world_;
  std::filesystem::path root_ = "scenes";
  std::vector<Record> loaded_;
  SceneId active_ = 0;
  SceneId next_id_ = 1;
  std::vector<SceneData> pending_loads_;
  std::vector<std::shared_ptr<SceneOperation>> operations_;
};

}  // namespace velmaro
