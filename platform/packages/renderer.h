// Draws a mesh on its object with a material. Renderers naming the same material share it;
// the first request for the renderer's own material gives it a private copy, so that changing
// it leaves every other renderer as it was.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/type_registry.h"
#include "platform/packages/fresh_on_copy.h"
#include "platform/packages/material.h"
#include "platform/packages/mesh_kind.h"

namespace velmaro {

class Renderer : public Component {
 public:
  std::string material_name = "Default";  // the shared material, by name
  MeshKind mesh = MeshKind::none;
  // The mesh's extent in the object's local units; for cylinder, capsule and cone x and z
  // are the diameter and y the height, for a wheel x is the width and y and z the diameter;
  // a plane lies in XZ, a quad in XY.
  vec3 size{1.0f};
  vec3 center{0.0f};        // the mesh's offset from the object's origin, in local units
  bool decorative = false;  // drawn with no collider to match it
  // Drawn only: the mesh turns about the object's up axis and bobs up and down by `bob`
  // world units, both by game time, as a thing to pick up does.
  float spin = 0.0f;  // degrees a game second
  float bob = 0.0f;

  // The material of that name shared by the world's renderers; changing it changes each of
  // them that has no own copy.
  Material& shared_material();
  // This renderer's own material; the first call copies the shared one.
  Material& material();
  bool has_own_material() const { return bound_->own.has_value(); }
  // What the renderer draws with: its own copy if it has one, else the shared material.
  const Material& material_in_use();
  // The scrolled offset of the material in use, read without binding anything.
  vec2 texture_offset() const;

  void on_create() override;
  nlohmann::json dump_state() const override;
  static void describe(TypeBuilder<Renderer>& type);

 private:
  // A clone binds afresh to the named shared material, without the original's own copy.
  struct Bound {
    std::shared_ptr<Material> shared;
    std::optional<Material> own;
  };
  FreshOnCopy<Bound> bound_;
};

}  // namespace velmaro
