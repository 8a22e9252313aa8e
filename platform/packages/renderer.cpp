#include "platform/packages/renderer.h"

#include <nlohmann/json.hpp>

namespace velmaro {

Material& Renderer::shared_material() {
  // Bound again when the name changed since, so that naming the material in code works too.
  if (!bound_->shared || bound_->shared->name != material_name)
    bound_->shared = MaterialLibrary::shared(world(), material_name);
  return *bound_->shared;
}

Material& Renderer::material() {
  if (!bound_->own) bound_->own = shared_material();
  return *bound_->own;
}

const Material& Renderer::material_in_use() {
  return bound_->own ? *bound_->own : shared_material();
}

void Renderer::on_create() {
  // Holding the shared material from the start keeps what others set on it alive.
  shared_material();
}

vec2 Renderer::texture_offset() const {
  if (bound_->own) return bound_->own->main_texture_offset;
  if (bound_->shared && bound_->shared->name == material_name)
    return bound_->shared->main_texture_offset;
  if (const auto shared = MaterialLibrary::find(world(), material_name))
    return shared->main_texture_offset;
  return vec2(0.0f);
}

nlohmann::json Renderer::dump_state() const {
  const vec2 offset = texture_offset();
  return {{"material", material_name},
          {"own_material", has_own_material()},
          {"texture_offset", {offset.x, offset.y}}};
}

void Renderer::describe(TypeBuilder<Renderer>& type) {
  type.field("material", &Renderer::material_name)
      .field("mesh", &Renderer::mesh)
      .field("size", &Renderer::size)
      .field("center", &Renderer::center)
      .field("decorative", &Renderer::decorative)
      .field("spin", &Renderer::spin)
      .field("bob", &Renderer::bob);
}

}  // namespace velmaro
