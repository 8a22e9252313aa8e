// What a renderer draws: nothing, a primitive centred on its object, a part of a vehicle's body,
// or an animated figure built from primitives. Scene files name the kind as a string ("box",
// "sedan", "humanoid", ...).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/field_codec.h"

namespace velmaro {

enum class MeshKind {
  none,
  box,
  cylinder,
  sphere,
  capsule,
  cone,
  plane,
  quad,
  wheel,  // a cylinder lying along x, the axle
  // Vehicle bodies, front towards +z, each filling its unit cube (render/vehicle_meshes.h):
  sedan,           // the body below the windows: bonnet, boot and four wheel arches
  sedan_cabin,     // the glass above it, narrowing to the roof
  coupe,           // a longer bonnet, a short tail
  coupe_cabin,     // a fastback: the rear glass slopes down to the tail
  roadster,        // open: a low cockpit between the bonnet and a short rounded tail
  van,             // a tall box on four arches, a short sloping nose
  motorbike,       // frame, forks, swinging arm and engine, in the bike's whole box
  motorbike_tank,  // the tank, a teardrop over the frame
  scooter,         // a step-through body: leg shield, footboard, rear body over the wheel
  humanoid,
  horse
};

// "" for none; the lower-case name otherwise.
std::string_view mesh_kind_name(MeshKind kind);
std::optional<MeshKind> mesh_kind_from_name(std::string_view name);
// Every name a scene may use, quoted and separated by commas, for messages.
std::string mesh_kind_names();

template <>
struct FieldCodec<MeshKind> {
  static std::string type() { return "mesh"; }
  static std::string check(const nlohmann::json& v, const SceneRefs&) {
    if (!v.is_string()) return "expected a mesh name";
    if (!mesh_kind_from_name(v.get<std::string>()))
      return "unknown mesh \"" + v.get<std::string>() + "\"; expected one of " + mesh_kind_names();
    return {};
  }
  static void assign(MeshKind& f, const nlohmann::json& v, const SceneRefs&) {
    f = *mesh_kind_from_name(v.get<std::string>());
  }
  static nlohmann::json dump(MeshKind f) { return std::string(mesh_kind_name(f)); }
  static void remap(MeshKind&, const CloneMap&) {}
};

}  // namespace velmaro
