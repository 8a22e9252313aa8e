/*
 * Footsteps, jumps, landings and hoofbeats are worked out by comparing this frame with what was
 * remembered for the same object id. Characters derive a footfall number from world time and sound
 * a step when it changes, while horses add to a phase of their own and sound the beats it passes.
 * surface_at picks the step's sound from the grass patches and indoor flag that scenes_changed
 * last set.
 */
#include "sound/stride_cues.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/engine/character_body.h"
#include "platform/engine/object.h"
#include "platform/packages/animator.h"
#include "platform/packages/horse_controller.h"
#include "platform/packages/renderer.h"
#include "platform/packages/user_control.h"
#include "platform/services/sound.h"

namespace velmaro {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// The drawn gait, read from the animator's state as the figure reads it.
std::string drawn_gait(const Object& object) {
  const Animator* animator = object.find<Animator>();
  if (!animator || !animator->active_and_enabled() || animator->layer_count() == 0) return {};
  // Layer 0 alone is read, and the state's name is tried before its tag. An empty result means no
  // steps.
  const auto& state = animator->current_state(0);
  for (const std::string& word : {state.name, state.tag})
    if (word == "Walk" || word == "Run") return word;
  return {};
}

}  // namespace

void StrideCues::scenes_changed(const std::vector<Renderer*>& renderers,
                                const std::string& active_scene) {
  grass_.clear();
  const auto& floors = tuning_.floor_scenes;
  indoors_ = std::find(floors.begin(), floors.end(), active_scene) != floors.end();
  const auto& materials = tuning_.grass_materials;
  // A patch is kept as a centre and half extents in its object's own space: a size of 10 by 10
  // reaches 5 to either side.
  for (const Renderer* renderer : renderers)
    if ((renderer->mesh == MeshKind::box || renderer->mesh == MeshKind::plane) &&
        std::find(materials.begin(), materials.end(), renderer->material_name) != materials.end())
      grass_.push_back({&renderer->object(), renderer->center, 0.5f * renderer->size});
}

std::string StrideCues::surface_at(vec3 point) const {
  for (const GrassPatch& patch : grass_) {
    // Testing in the patch's local space lets it follow its object's placement. The height may
    // exceed the top by 1: with a half height of 0.5, local y from -0.5 to 1.5 counts as grass.
    const vec3 local = patch.object->from_world(point) - patch.centre;
    if (std::abs(local.x) <= patch.half_size.x && std::abs(local.z) <= patch.half_size.z &&
        local.y >= -patch.half_size.y && local.y <= patch.half_size.y + 1.0f)
      return "grass";
  }
  return indoors_ ? "floor" : "street";
}

void StrideCues::update_character(UserControl& control, double now, Sound& sound) {
  Object& object = control.object();
  Footing& footing = footing_[object.id()];
  // Carried in a seat (driving, riding), the character takes no steps.
  if (object.parent()) {
    // The reset also clears the fall speed and sets grounded, so leaving the seat does not sound a
    // landing from before it.
    footing = Footing{};
    return;
  }
  const CharacterBody* body = object.find<CharacterBody>();
  const bool grounded = !body || body->grounded();
  const float vertical = object.velocity().y;
  // The upward speed needed here keeps walking off a ledge from sounding a jump.
  if (footing.grounded && !grounded && vertical > 0.5f) sound.play("jump", object.position());
  if (!footing.grounded && grounded && footing.fall_speed >= tuning_.land_min_speed)
    sound.play("land", object.position(),
               std::min(footing.fall_speed / tuning_.land_full_speed, 1.0f));
  // The fastest fall since leaving the ground is kept. It is cleared on the ground, so the landing
  // test above has to read it first.
  footing.fall_speed = grounded ? 0.0f : std::max(footing.fall_speed, -vertical);
  footing.grounded = grounded;

  const std::string gait = grounded ? drawn_gait(object) : std::string();
  if (gait.empty()) {
    footing.gait.clear();
    return;
  }
  const GaitBeats& beats = gait == "Run" ? tuning_.run : tuning_.walk;
  // The figure's stride angle: its rate times the time, from a start of its own. A foot comes
  // down each time a leg's swing is at its end, twice a stride.
  const float start = float(object.id() % 97) * 0.37f;
  // Wrapping after 1024 whole strides keeps the leg's angle the same while the number stays small.
  const float cycle =
      std::fmod(float(now) * beats.strides_per_second, 1024.0f) * 2.0f * kPi + start;
  // The number goes up at a quarter and at three quarters of a stride: an angle of 1.5 gives -1,
  // 1.6 gives 0 and 4.8 gives 1.
  const auto footfall = static_cast<std::int64_t>(std::floor((cycle - 0.5f * kPi) / kPi));
  // The first frame of a gait just records its footfall, so starting to walk or changing to a run
  // makes no step by itself.
  if (footing.gait == gait && footfall != footing.footfall) {
    const auto surface = tuning_.surfaces.find(surface_at(object.position()));
    // Left and right feet differ a little.
    sound.play(surface->second, object.position(), beats.loudness, footfall % 2 ? 1.0f : 0.95f);
  }
  footing.gait = gait;
  footing.footfall = footfall;
}

void StrideCues::update_horse(HorseController& horse, float seconds, Sound& sound) {
  Object& object = horse.object();
  Hooves& hooves = hooves_[object.id()];
  const bool ridden = horse.ridden();
  if (ridden && !hooves.ridden) sound.play("snort", object.position() + object.forward());
  hooves.ridden = ridden;
  const int gait = static_cast<int>(horse.gait());
  const auto found = tuning_.horse_gaits.find(gait);
  // A gait without an entry is silent, but it is still recorded, so the next gait with beats
  // counts as new.
  if (found == tuning_.horse_gaits.end()) {
    hooves.gait = gait;
    return;
  }
  const GaitBeats& beats = found->second;
  if (gait != hooves.gait) hooves.phase = 0.999f;  // a new gait starts on its first footfall
  hooves.gait = gait;
  const float before = hooves.phase;
  const float after = before + seconds * beats.strides_per_second;
  // Going from 0.9 to 1.1, beat 0 sounds at 1.0, while beat 0.5 does not, as 0.5 is past and 1.5
  // not yet reached. A beat exactly at the end sounds now and not again next frame.
  for (float beat : beats.beats) {
    // Every footfall the phase passed in this frame, even across the stride's end.
    for (float at = beat; at <= after; at += 1.0f)
      if (at > before) sound.play("hoof", object.position(), beats.loudness, 1.0f + 0.04f * beat);
  }
  hooves.phase = after - std::floor(after);
}

}  // namespace velmaro
