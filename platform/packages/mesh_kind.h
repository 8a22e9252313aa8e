// What a renderer draws: nothing, a primitive centred on its object, or an animated figure
// built from primitives. Scene files name the kind as a string ("box", "humanoid", ...).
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
