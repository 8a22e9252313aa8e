// The driving controls on screen: a finger held on Throttle, Left or any other of them drives
// the car exactly as the key it stands for does, and lifting it lets the car roll to a stop.
#include <gtest/gtest.h>

#include <set>

#include "platform/engine/ui_layout.h"
#include "platform/engine/ui_pointer.h"
#include "tests/play/play_game.h"

namespace velmaro::testing {
namespace {

struct Driver {
  PlayGame play;

  explicit Driver(const std::string& name) : play(name, "City", true) {
    play.object("Player").set_position({972.5f, 20.15875f, 930.0f});
    play.seconds(0.5f);
    EXPECT_EQ(press_buttons(play.game.world(), play.object("DriveSedanButton")), 1);
    play.game.run_frames(2);
  }
  ScreenSize screen() { return {play.game.screen().width(), play.game.screen().height()}; }
  vec2 centre_of(const std::string& control) {
    const auto rect = ui_rect(play.object(control), screen());
    EXPECT_TRUE(rect) << control;
    return {rect->left + rect->width / 2, rect->top + rect->height / 2};
  }
  // Holds what fingers on the named controls hold, as the window does each frame.
  void fingers_on(std::initializer_list<const char*> controls) {
    std::vector<vec2> points;
    for (const char* control : controls) points.push_back(centre_of(control));
    held_ = held_ui_keys(play.game.world(), screen(), points);
    for (const std::string& key : held_) play.game.input().hold(key);
  }
  void lift_fingers() {
    for (const std::string& key : held_) play.game.input().release(key);
    held_.clear();
  }
  vec3 sedan() { return play.object("Sedan").position(); }

  std::set<std::string> held_;
};

TEST(TouchDriving, EachControlHoldsTheKeyItStandsFor) {
  Driver driver("touch-keys");
  ASSERT_TRUE(driver.play.object("VehiclePanel").active());
  const std::pair<const char*, const char*> controls[] = {{"ThrottleControl", "w"},
                                                          {"BrakeControl", "s"},
                                                          {"LeftControl", "a"},
                                                          {"RightControl", "d"},
                                                          {"HandbrakeControl", "space"}};
  for (const auto& [control, key] : controls)
    EXPECT_EQ(held_ui_keys(driver.play.game.world(), driver.screen(), {driver.centre_of(control)}),
              std::set<std::string>{key})
        << control;
  // Off the controls, and on a hidden one, nothing is held.
  EXPECT_TRUE(held_ui_keys(driver.play.game.world(), driver.screen(),
                           {vec2(driver.screen().width / 2.0f, driver.screen().height / 2.0f)})
                  .empty());
  driver.play.object("VehiclePanel").set_active(false);
  EXPECT_TRUE(
      held_ui_keys(driver.play.game.world(), driver.screen(), {driver.centre_of("ThrottleControl")})
          .empty());
}

TEST(TouchDriving, HeldFingersDriveTheCarAsHeldKeysDo) {
  Driver by_keys("touch-by-keys");
  Driver by_fingers("touch-by-fingers");
  const vec3 start = by_keys.sedan();
  by_keys.play.hold({"w", "d"});
  by_fingers.fingers_on({"ThrottleControl", "RightControl"});
  by_keys.play.seconds(2.0f);
  by_fingers.play.seconds(2.0f);
  by_keys.play.release({"w", "d"});
  by_fingers.lift_fingers();
  by_keys.play.seconds(1.0f);
  by_fingers.play.seconds(1.0f);
  EXPECT_GT(glm::distance(by_keys.sedan(), start), 3.0f);
  EXPECT_EQ(by_keys.sedan(), by_fingers.sedan());
  EXPECT_EQ(by_keys.play.object("Sedan").rotation(), by_fingers.play.object("Sedan").rotation());
}

}  // namespace
}  // namespace velmaro::testing
