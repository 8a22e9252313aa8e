// Animated figures made of primitives: "humanoid" (body, head, arms, legs, hands) and
// "horse" (body, neck, head, legs, tail). Parts are placed in the figure's unit box
// (-0.5..0.5 on each axis, feet at y = -0.5, facing +Z), which the renderer's size and
// centre then fit to the object. Limbs move by the gait the animator's state names.
#pragma once

#include <optional>
#include <vector>

#include <glm/mat4x4.hpp>

#include "platform/engine/math.h"
#include "platform/packages/mesh_kind.h"

namespace velmaro {
class Animator;
}

namespace velmaro::render {

enum class Gait { idle, walk, run, gallop, sleep, seated };

struct FigurePose {
  Gait gait = Gait::idle;
  float cycle = 0.0f;  // radians into the stride cycle
  // Where the hands are, in the unit box, when the figure has hand bones.
  std::optional<vec3> left_hand;
  std::optional<vec3> right_hand;
};

// What a part of a figure is drawn with besides its renderer's own material (the clothes).
enum class FigureLook { own, hair, eyes, trousers };

struct FigurePart {
  MeshKind mesh;
  glm::mat4 transform;  // unit mesh to the figure's unit box
  bool skin = false;    // drawn with the skin material instead of the renderer's own
  FigureLook look = FigureLook::own;
};

// The gait of the animator's layer-0 state, by name and then by tag ("Walk", "Run",
// "Gallop", "Sleep", "Seated"; anything else is idle); idle for no animator or one not yet
// started.
Gait gait_of(const Animator* animator);
// Strides per second of a gait.
float stride_rate(Gait gait);

// In the unit box: where a seated humanoid's hips rest (its object's origin is the seat), and
// the top of a standing horse's back, where the saddle is.
vec3 seated_hips();
vec3 horse_saddle();

std::vector<FigurePart> humanoid_parts(const FigurePose& pose);
// A face on the head whose ellipsoid is centred at `head` with that size, looking along +Z:
// eyes, a nose and hair over the top and the back, so that front and back read apart.
void add_face(std::vector<FigurePart>& parts, vec3 head, vec3 size);
std::vector<FigurePart> horse_parts(const FigurePose& pose);

}  // namespace velmaro::render
