#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "platform/packages/animator.h"
#include "platform/packages/renderer.h"
#include "platform/render/figure.h"
#include "tests/play/play_game.h"

namespace velmaro::testing {
namespace {

// A point of a renderer's unit box in the world, as the renderer places it.
vec3 in_world(const Object& object, vec3 unit) {
  const Renderer& renderer = object.get<Renderer>();
  return object.position() + object.rotation() * (renderer.center + renderer.size * unit);
}

// The rider seated on each mount: what is called to get on, and the top of what the rider
// sits on, in the world.
struct Mount {
  const char* name;
  const char* component;
  const char* operation;
  std::function<vec3(PlayGame&)> seat_top;
};
const Mount kMounts[] = {
    {"Horse", "HorseController", "mount",
     [](PlayGame& play) { return in_world(play.object("Horse"), render::horse_saddle()); }},
    {"Motorbike", "Vehicle", "enter",
     [](PlayGame& play) {
       return in_world(play.object("MotorbikeSeatPad"), {0, 0.5f, 0});
     }},
};

class SeatedRider : public ::testing::TestWithParam<Mount> {};

TEST_P(SeatedRider, SitsWithItsHipsOnTheSeatAndItsHandsBeforeIt) {
  const Mount& mount = GetParam();
  PlayGame play(std::string("seated-") + mount.name, "City", true);
  Object& ridden = play.object(mount.name);
  Component* component = nullptr;
  for (const auto& c : ridden.components())
    if (c->type_name() == mount.component) component = c.get();
  ASSERT_NE(component, nullptr);
  ASSERT_TRUE(play.game.world().call_operation(*component, mount.operation));
  play.seconds(1.0f);

  const Object& rider = play.object("Player");
  const Animator& animator = rider.get<Animator>();
  EXPECT_EQ(render::gait_of(&animator), render::Gait::seated);
  const vec3 hips = in_world(rider, render::seated_hips());
  const vec3 seat = mount.seat_top(play);
  EXPECT_NEAR(hips.y, seat.y, 0.05f);
  EXPECT_LT(planar_distance(hips, seat), 0.25f);
  for (const char* hand : {"PlayerLeftHand", "PlayerRightHand"}) {
    const vec3 ahead = glm::inverse(rider.rotation()) * (play.object(hand).position() - hips);
    EXPECT_GT(ahead.z, 0.25f) << hand;  // out before the rider, on the reins or the bars
    EXPECT_GT(ahead.y, 0.2f) << hand;
  }

  // Off again, the rider stands.
  ASSERT_TRUE(play.game.world().call_operation(
      *component, std::string(mount.operation) == "mount" ? "dismount" : "leave"));
  play.seconds(0.5f);
  EXPECT_EQ(render::gait_of(&animator), render::Gait::idle);
}

INSTANTIATE_TEST_SUITE_P(HorseAndMotorbike, SeatedRider, ::testing::ValuesIn(kMounts),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velmaro::testing
