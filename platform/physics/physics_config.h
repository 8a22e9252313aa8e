// The world's settings, read from config/physics.json: gravity, layer names and the layer
// pairs that do not interact. The file's keys are described in docs/physics.md.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

#include <glm/vec3.hpp>

#include "platform/physics/layer_matrix.h"

namespace velmaro::physics {

struct PhysicsConfig {
  glm::vec3 gravity{0.0f};  // world units per second squared
  LayerMatrix layers;
  std::array<std::string, kLayerCount> layer_names;  // empty where the file names none
};

// Throw PhysicsError naming the source (the file's path, or `source_name`), the key and what
// is wrong with it. Unknown keys are errors, so a misspelt key is never silently ignored.
PhysicsConfig load_physics_config(const std::filesystem::path& file);
PhysicsConfig parse_physics_config(std::string_view json_text, std::string_view source_name);

}  // namespace velmaro::physics
