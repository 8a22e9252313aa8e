/*
 * Refuses bad body, pose and vehicle descriptions before Bullet objects are built from them,
 * throwing PhysicsError at the first field that fails. The body check works on a copy whose
 * rotations it normalises, so callers must build from the returned description and not from the
 * one they passed in. The body's pose and the collider local poses go through the same pose check
 * that serves poses given later. Vehicle descriptions are checked in place and nothing is
 * returned.
 */
#include "platform/physics/body_desc_check.h"

#include <cmath>
#include <string>

#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>

#include "platform/physics/layer_matrix.h"

namespace velmaro::physics::detail {
namespace {

bool finite(const glm::vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Zero, negative numbers, NaN and infinity fail. Comparing with zero alone would let infinity
// through.
bool positive(float value) {
  return std::isfinite(value) && value > 0.0f;
}

// Marked noreturn because the checks rely on it: code after a refused field assumes that the field
// is good.
[[noreturn]] void refuse(const std::string& where, const std::string& what) {
  throw PhysicsError(fmt::format("physics: {}: {}", where, what));
}

// Scales to unit length, so (0, 0, 0, 2) becomes (0, 0, 0, 1). A NaN or infinite component makes
// the length non-finite, so one test covers the four components. Below 1e-6 the division would
// blow up rounding noise, or divide by zero.
glm::quat checked_rotation(const glm::quat& q, const std::string& where) {
  float length = glm::length(q);
  if (!std::isfinite(length) || length < 1e-6f) {
    refuse(where, "rotation must be a finite, non-zero quaternion");
  }
  return q / length;
}

void check_shape(const ColliderShape& shape, const std::string& where) {
  if (const auto* box = std::get_if<BoxShape>(&shape)) {
    if (!positive(box->size.x) || !positive(box->size.y) || !positive(box->size.z)) {
      refuse(where, fmt::format("box size must be positive and finite, got ({}, {}, {})",
                                box->size.x, box->size.y, box->size.z));
    }
  } else if (const auto* sphere = std::get_if<SphereShape>(&shape)) {
    if (!positive(sphere->radius)) {
      refuse(where,
             fmt::format("sphere radius must be positive and finite, got {}", sphere->radius));
    }
  } else if (const auto* capsule = std::get_if<CapsuleShape>(&shape)) {
    if (!positive(capsule->radius)) {
      refuse(where,
             fmt::format("capsule radius must be positive and finite, got {}", capsule->radius));
    }
    // Zero is allowed here, unlike for a cylinder: make_collider_shape clamps the straight part at
    // zero, so radius 0.5 with height 0 gives a sphere of radius 0.5.
    if (!std::isfinite(capsule->height) || capsule->height < 0.0f) {
      refuse(where, fmt::format("capsule height must be finite and not negative, got {}",
                                capsule->height));
    }
  } else if (const auto* cylinder = std::get_if<CylinderShape>(&shape)) {
    if (!positive(cylinder->radius) || !positive(cylinder->height)) {
      refuse(where, fmt::format("cylinder radius and height must be positive and finite, got {} "
                                "and {}",
                                cylinder->radius, cylinder->height));
    }
  }
}

}  // namespace

Pose check_pose(const Pose& pose, const std::string& context) {
  if (!finite(pose.position)) refuse(context, "position must be finite");
  return {pose.position, checked_rotation(pose.rotation, context)};
}

BodyDesc check_body_desc(const BodyDesc& desc) {
  BodyDesc checked = desc;
  checked.pose = check_pose(desc.pose, "add_body: pose");
  if (desc.colliders.empty()) refuse("add_body: colliders", "a body needs at least one collider");
  // Mass and velocity are looked at for dynamic bodies only; other kinds may carry odd values here
  // without being refused.
  if (desc.kind == BodyKind::dynamic) {
    if (!positive(desc.mass)) {
      refuse("add_body: mass",
             fmt::format("a dynamic body needs a positive, finite mass, got {}", desc.mass));
    }
    if (!finite(desc.linear_velocity)) refuse("add_body: linear_velocity", "must be finite");
  }
  if (desc.character) {
    const CharacterDesc& character = *desc.character;
    if (desc.kind != BodyKind::kinematic)
      refuse("add_body: character", "only a kinematic body can be a character");
    if (!std::isfinite(character.step_height) || character.step_height < 0.0f)
      refuse("add_body: character.step_height", "must be finite and not negative");
    // The finite test is needed besides the range: NaN compares false with both bounds and would
    // otherwise pass. 89.9 is accepted, 90 is refused.
    if (!std::isfinite(character.max_slope_degrees) || character.max_slope_degrees < 0.0f ||
        character.max_slope_degrees >= 90.0f)
      refuse("add_body: character.max_slope_degrees", "must be from 0 to below 90");
    if (!positive(character.max_fall_speed))
      refuse("add_body: character.max_fall_speed", "must be positive and finite");
  }
  for (std::size_t i = 0; i < desc.colliders.size(); ++i) {
    const ColliderDesc& collider = desc.colliders[i];
    // The index is given with the user id because colliders of one object share that id.
    std::string where = fmt::format("add_body: collider {} (user id {})", i, collider.user_id);
    check_shape(collider.shape, where);
    if (!finite(collider.center)) refuse(where, "center must be finite");
    // Must hold before the body is built: the layer is later used as an index into the layer
    // matrix and as a shift count, where 32 or -1 would be undefined.
    if (!is_valid_layer(collider.layer)) {
      refuse(where, fmt::format("layer must be from 0 to 31, got {}", collider.layer));
    }
    // The copy has as many colliders as the source, so the index fits both.
    checked.colliders[i].local_pose = check_pose(collider.local_pose, where + " local_pose");
  }
  return checked;
}

void check_vehicle_desc(const VehicleDesc& desc, const std::string& context) {
  if (desc.wheels.empty()) refuse(context, "a vehicle needs at least one wheel");
  for (std::size_t i = 0; i < desc.wheels.size(); ++i)
    if (!finite(desc.wheels[i].connection))
      refuse(context, fmt::format("wheel {}: connection must be finite", i));
  const std::pair<const char*, float> positives[] = {
      {"wheel_radius", desc.wheel_radius},
      {"suspension_rest_length", desc.suspension_rest_length},
      {"suspension_travel", desc.suspension_travel},
      {"suspension_stiffness", desc.suspension_stiffness},
      {"friction_slip", desc.friction_slip}};
  for (const auto& [name, value] : positives)
    if (!positive(value))
      refuse(context, fmt::format("{} must be positive and finite, got {}", name, value));
  // Zero is a valid setting for these three, while the sizes, stiffness and slip above must be
  // greater than zero.
  const std::pair<const char*, float> others[] = {{"damping_compression", desc.damping_compression},
                                                  {"damping_relaxation", desc.damping_relaxation},
                                                  {"roll_influence", desc.roll_influence}};
  for (const auto& [name, value] : others)
    if (!std::isfinite(value) || value < 0.0f)
      refuse(context, fmt::format("{} must be finite and not negative, got {}", name, value));
}

}  // namespace velmaro::physics::detail
