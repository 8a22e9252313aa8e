/*
 * Translates mesh kinds to and from their scene names through one table, which also supplies the
 * list for error messages.
 */
#include "platform/packages/mesh_kind.h"

#include <array>
#include <utility>

namespace velmaro {
namespace {

// A new kind needs a row here and a higher count; without its row it is written out as an empty
// name and no scene can ask for it.
constexpr std::array<std::pair<MeshKind, std::string_view>, 20> kNames{{
    {MeshKind::none, ""},
    {MeshKind::box, "box"},
    {MeshKind::cylinder, "cylinder"},
    {MeshKind::sphere, "sphere"},
    {MeshKind::capsule, "capsule"},
    {MeshKind::cone, "cone"},
    {MeshKind::plane, "plane"},
    {MeshKind::quad, "quad"},
    {MeshKind::wheel, "wheel"},
    {MeshKind::sedan, "sedan"},
    {MeshKind::sedan_cabin, "sedan_cabin"},
    {MeshKind::coupe, "coupe"},
    {MeshKind::coupe_cabin, "coupe_cabin"},
    {MeshKind::roadster, "roadster"},
    {MeshKind::van, "van"},
    {MeshKind::motorbike, "motorbike"},
    {MeshKind::motorbike_tank, "motorbike_tank"},
    {MeshKind::scooter, "scooter"},
    {MeshKind::humanoid, "humanoid"},
    {MeshKind::horse, "horse"},
}};

}  // namespace

std::string_view mesh_kind_name(MeshKind kind) {
  for (const auto& [k, name] : kNames)
    if (k == kind) return name;
  return "";
}

std::optional<MeshKind> mesh_kind_from_name(std::string_view name) {
  for (const auto& [kind, n] : kNames)
    if (n == name) return kind;
  return std::nullopt;
}

std::string mesh_kind_names() {
  std::string all;
  for (const auto& [kind, name] : kNames) {
    // Tests the list, not the name: the first name is empty but still adds its two quotes, so the
    // text begins "", "box".
    if (!all.empty()) all += ", ";
    all += '"';
    all += name;
    all += '"';
  }
  return all;
}

}  // namespace velmaro
