// Materials and the per-world table through which renderers share them by name.
#pragma once

#include <memory>
#include <string>

#include "platform/engine/math.h"

namespace velmaro {

class World;

struct Material {
  std::string name;
  vec2 main_texture_offset{0.0f};  // in texture widths and heights; not wrapped
};

// Renderers that name the same material in one world share one Material. The table holds
// materials weakly: a material lives while some renderer holds it, so nothing outlives its
// world and a world made later at the same address starts with fresh materials.
class MaterialLibrary {
 public:
  // The world's material of that name, made on first request.
  static std::shared_ptr<Material> shared(const World& world, const std::string& name);
  // The same without making one; null when no renderer holds it.
  static std::shared_ptr<Material> find(const World& world, const std::string& name);
};

}  // namespace velmaro
