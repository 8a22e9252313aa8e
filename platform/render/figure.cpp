/*
 * Builds humanoids and horses as flat lists of simple meshes, each with a matrix that places it
 * within a unit box around the origin. gait_of reads the gait from an animator; the parts
 * functions take that gait and a cycle angle in a pose, derive swing and bob from them, and place
 * limbs with swung and segment. Nothing is kept between calls, so the same pose gives the same
 * parts.
 */
#include "platform/render/figure.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/packages/animator.h"

namespace velmaro::render {
namespace {

using glm::mat4;

// A unit mesh stretched along Y from `from` to `to`, `thickness` across.
mat4 segment(vec3 from, vec3 to, vec2 thickness) {
  const vec3 along = to - from;
  const float length = glm::length(along);
  mat4 m = glm::translate(mat4(1.0f), (from + to) * 0.5f);
  // Points that nearly coincide give no direction to divide out; the mesh stays unturned and is
  // flattened along Y.
  if (length > 1e-5f) {
    const vec3 axis = along / length;
    const vec3 up(0, 1, 0);
    const vec3 turn = glm::cross(up, axis);
    const float sine = glm::length(turn);
    // The cross product's length is the sine and the dot product the cosine of the angle from Y to
    // the segment. For a segment along +Z they are 1 and 0: a quarter turn about +X.
    const float angle = std::atan2(sine, glm::dot(up, axis));
    // Along Y the cross product vanishes and can't serve as an axis. Pointing up needs no turn;
    // pointing down takes a half turn about X.
    if (sine > 1e-5f)
      m = glm::rotate(m, angle, turn / sine);
    else if (axis.y < 0)
      m = glm::rotate(m, glm::pi<float>(), vec3(1, 0, 0));
  }
  // Scaling comes last in the product, so it acts first, on the mesh's own axes: thickness.x on
  // its X and thickness.y on its Z, before the turn.
  return glm::scale(m, vec3(thickness.x, length, thickness.y));
}

mat4 block(vec3 center, vec3 size) {
  return glm::scale(glm::translate(mat4(1.0f), center), size);
}

// A limb hanging from `root` by `length`, swung forward (+Z) by `angle` radians about X.
vec3 swung(vec3 root, float length, float angle) {
  // At a walk's peak of 0.45 radians, a 0.46 leg ends about 0.41 below its hip and 0.20 ahead.
  return root + vec3(0, -std::cos(angle) * length, std::sin(angle) * length);
}

float swing_amplitude(Gait gait) {
  switch (gait) {
    case Gait::walk:
      return 0.45f;
    case Gait::run:
      return 0.8f;
    case Gait::gallop:
      return 0.55f;
    case Gait::idle:
    case Gait::sleep:
    case Gait::seated:
      break;
  }
  return 0.0f;
}

// The standing horse's body: its centre's height and its half thickness, in the unit box.
constexpr float kHorseBodyY = 0.08f;
// Shared by the drawn body and horse_saddle, so a change here moves the back and the seat
// together.
constexpr float kHorseBodyHalfThickness = 0.19f;

// Seated astride: the thighs run forward and out along the mount's sides from hips on the
// seat, the shins hang to the stirrups or pegs. The torso, head and shoulders stand on the
// hips as they do standing; the hands are on their bones (the reins, the bars).
std::vector<FigurePart> seated_humanoid_parts(const FigurePose& pose) {
  std::vector<FigurePart> parts;
  const vec3 hips = seated_hips();
  for (float side : {-1.0f, 1.0f}) {
    const vec3 hip = hips + vec3(side * 0.17f, 0, 0);
    const vec3 knee = hips + vec3(side * 0.6f, -0.14f, 0.42f);
    const vec3 foot = hips + vec3(side * 0.6f, -0.36f, 0.17f);
    parts.push_back(
        {MeshKind::capsule, segment(hip, knee, {0.22f, 0.38f}), false, FigureLook::trousers});
    parts.push_back(
        {MeshKind::capsule, segment(knee, foot, {0.2f, 0.34f}), false, FigureLook::trousers});
  }
  // These offsets repeat the standing heights measured from the hip at -0.04: torso 0.17, head
  // 0.41 and shoulders 0.33 become 0.21, 0.45 and 0.37. Change them together with humanoid_parts.
  parts.push_back({MeshKind::box, block(hips + vec3(0, 0.21f, 0), {0.6f, 0.42f, 0.55f})});
  parts.push_back(
      {MeshKind::sphere, block(hips + vec3(0, 0.45f, 0.02f), {0.42f, 0.16f, 0.6f}), true});
  add_face(parts, hips + vec3(0, 0.45f, 0.02f), {0.42f, 0.16f, 0.6f});
  for (float side : {-1.0f, 1.0f}) {
    const vec3 shoulder = hips + vec3(side * 0.38f, 0.37f, 0);
    const std::optional<vec3>& bone = side < 0 ? pose.left_hand : pose.right_hand;
    // Without a bone, the hand reaches 0.6 forward and 0.15 inwards from the shoulder.
    const vec3 hand = bone ? *bone : shoulder + vec3(-side * 0.15f, -0.2f, 0.6f);
    parts.push_back({MeshKind::capsule, segment(shoulder, hand, {0.16f, 0.26f})});
    parts.push_back({MeshKind::sphere, block(hand, {0.16f, 0.06f, 0.28f}), true});
  }
  return parts;
}

}  // namespace

// Appends to the list; `head` and `size` must be those of the head already placed, since every
// offset is a fraction of its half size. The face looks towards +Z.
void add_face(std::vector<FigurePart>& parts, vec3 head, vec3 size) {
  const vec3 half = size * 0.5f;
  for (float side : {-1.0f, 1.0f})
    parts.push_back({MeshKind::sphere,
                     block(head + vec3(side * half.x * 0.42f, half.y * 0.2f, half.z * 0.86f),
                           vec3(size.x * 0.16f, size.y * 0.14f, size.z * 0.1f)),
                     false, FigureLook::eyes});
  parts.push_back({MeshKind::box,
                   block(head + vec3(0.0f, -half.y * 0.12f, half.z * 0.96f),
                         vec3(size.x * 0.12f, size.y * 0.2f, size.z * 0.16f)),
                   true});
  // Wider than the head and shifted back: for a head 0.6 deep it spans z from -0.342 to 0.198,
  // past the back at -0.3 yet short of the eyes centred at 0.258.
  parts.push_back({MeshKind::sphere,
                   block(head + vec3(0.0f, half.y * 0.32f, -half.z * 0.24f),
                         vec3(size.x * 1.1f, size.y * 0.8f, size.z * 0.9f)),
                   false, FigureLook::hair});
}

Gait gait_of(const Animator* animator) {
  if (!animator || animator->layer_count() == 0) return Gait::idle;
  const auto& state = animator->current_state(0);
  // The name is tried before the tag, so a state named Run and tagged Walk runs. Matches are exact
  // and case-sensitive; anything else falls through to idle.
  for (const std::string& word : {state.name, state.tag}) {
    if (word == "Walk") return Gait::walk;
    if (word == "Run") return Gait::run;
    if (word == "Gallop") return Gait::gallop;
    if (word == "Sleep") return Gait::sleep;
    if (word == "Seated") return Gait::seated;
  }
  return Gait::idle;
}

// Resting gaits keep a rate above zero: the horse's tail sways with the cycle whatever the swing
// amplitude.
float stride_rate(Gait gait) {
  switch (gait) {
    case Gait::walk:
      return 1.6f;
    case Gait::run:
      return 2.6f;
    case Gait::gallop:
      return 2.2f;
    case Gait::idle:
    case Gait::seated:
      return 0.3f;
    case Gait::sleep:
      break;
  }
  return 0.2f;
}

// The bottom of the unit box; the seated figure's offsets start here, except hands placed on
// bones.
vec3 seated_hips() {
  return {0.0f, -0.5f, 0.0f};
}

// The top of the standing back, 0.08 + 0.19 = 0.27; neither the gallop's bob nor lying down
// changes it.
vec3 horse_saddle() {
  return {0.0f, kHorseBodyY + kHorseBodyHalfThickness, 0.0f};
}

std::vector<FigurePart> humanoid_parts(const FigurePose& pose) {
  if (pose.gait == Gait::seated) return seated_humanoid_parts(pose);
  const float swing = swing_amplitude(pose.gait) * std::sin(pose.cycle);
  // Highest when the sine is zero and the legs pass under the body, lowest at full spread, so the
  // body rises twice per cycle.
  const float bob = pose.gait == Gait::idle ? 0.0f : 0.01f * std::abs(std::cos(pose.cycle));
  std::vector<FigurePart> parts;
  // With the 0.46 leg hanging straight and no bob, the foot is at -0.5, the bottom of the unit
  // box.
  const float hip_y = -0.04f + bob;
  const float leg = 0.46f;
  for (float side : {-1.0f, 1.0f}) {
    const vec3 hip(side * 0.14f, hip_y, 0);
    parts.push_back({MeshKind::capsule, segment(hip, swung(hip, leg, swing * side), {0.22f, 0.38f}),
                     false, FigureLook::trousers});
  }
  parts.push_back({MeshKind::box, block({0, 0.17f + bob, 0}, {0.6f, 0.42f, 0.55f})});
  parts.push_back({MeshKind::sphere, block({0, 0.41f + bob, 0.02f}, {0.42f, 0.16f, 0.6f}), true});
  add_face(parts, {0, 0.41f + bob, 0.02f}, {0.42f, 0.16f, 0.6f});
  for (float side : {-1.0f, 1.0f}) {
    const vec3 shoulder(side * 0.38f, 0.33f + bob, 0);
    const std::optional<vec3>& bone = side < 0 ? pose.left_hand : pose.right_hand;
    // Arms swing against the legs; with hand bones the hand sits on its bone, moved by the
    // stride only as far as the swing reaches.
    vec3 hand = swung(shoulder, 0.36f, -swing * side);
    // At a walk's peak the shift is 0.45 * 0.25, about 0.11 along Z.
    if (bone) hand = *bone + vec3(0, 0, -swing * side * 0.25f);
    // The segment spans whatever distance lies between its ends, so an arm stretches to reach its
    // bone.
    parts.push_back({MeshKind::capsule, segment(shoulder, hand, {0.16f, 0.26f})});
    parts.push_back({MeshKind::sphere, block(hand, {0.16f, 0.06f, 0.28f}), true});
  }
  return parts;
}

std::vector<FigurePart> horse_parts(const FigurePose& pose) {
  const bool asleep = pose.gait == Gait::sleep;
  const float swing = swing_amplitude(pose.gait) * std::sin(pose.cycle);
  const float bob = pose.gait == Gait::gallop ? 0.03f * std::abs(std::sin(pose.cycle)) : 0.0f;
  // Asleep, the horse lies down: the body drops to the ground and the legs fold under it.
  const float body_y = asleep ? -0.28f : kHorseBodyY + bob;
  std::vector<FigurePart> parts;
  // Read from the right: the capsule is scaled upright, then a quarter turn lays its length along
  // Z, so its own Z becomes the vertical thickness. It ends up 0.75 wide, 0.8 long and 0.38 high.
  parts.push_back(
      {MeshKind::capsule,
       glm::rotate(block({0, body_y, 0}, {1, 1, 1}), glm::half_pi<float>(), vec3(1, 0, 0)) *
           glm::scale(mat4(1.0f), {0.75f, 0.8f, 2.0f * kHorseBodyHalfThickness})});
  // The bob lengthens the leg by as much as it lifts the hip, so a straight leg still ends at
  // -0.5.
  const float leg = asleep ? 0.2f : 0.5f + bob;
  // Asleep, the angle is 81 degrees, forwards for the front legs and backwards for the hind ones,
  // nearly flat.
  for (float front : {-1.0f, 1.0f})
    for (float side : {-1.0f, 1.0f}) {
      const vec3 hip(side * 0.26f, body_y - 0.08f, front * 0.28f);
      // Diagonal pairs move together, as in a trot.
      const float angle = asleep ? glm::half_pi<float>() * 0.9f * front : swing * front * side;
      parts.push_back({MeshKind::cylinder, segment(hip, swung(hip, leg, angle), {0.14f, 0.09f})});
    }
  // Twice the cycle's rate gives two nods per stride; asleep, the head takes a fixed drop instead.
  const float nod = asleep ? -0.18f : 0.02f * std::sin(pose.cycle * 2.0f);
  const vec3 withers(0, body_y + 0.08f, 0.3f);
  const vec3 poll(0, body_y + 0.3f + nod, 0.42f);
  parts.push_back({MeshKind::capsule, segment(withers, poll, {0.26f, 0.16f})});
  parts.push_back({MeshKind::box, glm::rotate(block(poll + vec3(0, -0.03f, 0.08f), {1, 1, 1}), 0.7f,
                                              vec3(1, 0, 0)) *
                                      glm::scale(mat4(1.0f), {0.2f, 0.09f, 0.26f})});
  const vec3 dock(0, body_y + 0.05f, -0.38f);
  parts.push_back(
      {MeshKind::capsule,
       segment(dock, dock + vec3(0.02f * std::sin(pose.cycle), -0.2f, -0.05f), {0.06f, 0.04f})});
  return parts;
}

}  // namespace velmaro::render
