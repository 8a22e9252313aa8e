/*
 * Loads small scenes into an engine world on a headless device and checks what the scene's
 * components make of its memory and processor count. A DeviceWorld fixes the profile before it
 * loads the scene, so a new one is built for each profile. Results are read straight after loading
 * or after some frames, depending on when the component is expected to act.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "device/device_types.h"
#include "platform/backends/shared/recorded_services.h"
#include "platform/engine/camera.h"
#include "platform/engine/log.h"
#include "platform/engine/scenes.h"
#include "platform/engine/ui.h"
#include "platform/engine/world.h"
#include "platform/packages/package_types.h"
#include "platform/packages/traffic_manager.h"

namespace velmaro::testing {
namespace {

constexpr int kStartLevel = 2;

const TypeRegistry& device_test_types() {
  static const TypeRegistry registry = [] {
    TypeRegistry r;
    register_engine_types(r);
    register_package_types(r);
    register_device_types(r);
    return r;
  }();
  return registry;
}

// A world with a headless device that has six quality levels, loading this folder's scenes.
struct DeviceWorld {
  // Members initialise in this order: services takes the device's address and world takes
  // services, so device must stay first and world last.
  ProfiledDevice device{{"Very Low", "Low", "Medium", "High", "Very High", "Ultra"}, kStartLevel};
  Services services = [this] {
    Services s;
    s.device_service = &device;
    return s;
  }();
  World world{device_test_types(), services};

  DeviceWorld(int memory_mb, int processors, const std::string& scene) {
    // Set before loading, because the far clip test expects the value as soon as the scene is
    // loaded, with no frame run.
    device.set_profile(memory_mb, processors);
    world.scenes().set_root(std::string(VELMARO_SOURCE_DIR) + "/tests/device/scenes");
    if (!world.scenes().load_now(scene)) throw std::runtime_error("cannot load " + scene);
  }
  template <class T>
  T& component(const char* object) {
    return world.find_object(object)->get<T>();
  }
  void frames(int n = 1) {
    for (int i = 0; i < n; ++i) world.run_frame(0.25f);
  }
};

TEST(CamFar, TheFarClipPlaneFollowsTheMemoryBand) {
  // Pairs straddle each band's edge: 1200 MB still gives 100 and 1201 gives 200, so a band
  // includes its upper bound.
  const std::pair<int, float> cases[] = {{512, 100},  {1200, 100}, {1201, 200}, {2500, 200},
                                         {2501, 300}, {3500, 300}, {3501, 400}, {8192, 400}};
  for (const auto& [memory, far_clip] : cases) {
    SCOPED_TRACE(memory);
    DeviceWorld w(memory, 8, "Camera");
    EXPECT_EQ(w.component<Camera>("Camera").far_clip, far_clip) << "set when the object is made";
  }
}

TEST(CamFar, WithoutACameraItEndsWithoutEffect) {
  LogCapture log;
  DeviceWorld w(4096, 8, "NoCamera");
  w.frames(2);
  // The capture is made before the world, so this counts errors from loading and from both frames;
  // a component failing anew in each frame would log more than one.
  EXPECT_EQ(log.messages("error").size(), 1u);
}

TEST(Disable, RaisesTheQualityOnlyWithFourProcessorsAndMoreThan2000Mb) {
  struct Case {
    int memory_mb, processors, level;
  };
  for (const Case& c : {Case{2001, 4, 5}, Case{2000, 4, kStartLevel}, Case{8192, 3, kStartLevel},
                        Case{2001, 3, kStartLevel}, Case{4096, 8, 5}}) {
    SCOPED_TRACE(std::to_string(c.memory_mb) + " MB, " + std::to_string(c.processors) + " cpus");
    DeviceWorld w(c.memory_mb, c.processors, "Quality");
    EXPECT_EQ(w.device.quality_level(), kStartLevel) << "not before it is first enabled";
    w.frames(1);
    EXPECT_EQ(w.device.quality_level(), c.level);
  }
}

// The scene's manager allows no traffic; the tier sits before it on the same object.
TEST(TrafficTier, TheLimitsFollowTheMemoryBandAndReplaceTheEditorValues) {
  struct Case {
    int memory_mb, vehicles, people;
  };
  // From 2500 MB down the vehicle limit stays at 1, so the people limit, 3 against 1, tells the
  // lowest two bands apart.
  for (const Case& c : {Case{3501, 8, 9}, Case{3500, 4, 6}, Case{2501, 4, 6}, Case{2500, 1, 3},
                        Case{1201, 1, 3}, Case{1200, 1, 1}}) {
    SCOPED_TRACE(c.memory_mb);
    DeviceWorld w(c.memory_mb, 8, "Traffic");
    w.frames(1);
    const auto& manager = w.component<TrafficManager>("Traffic");
    EXPECT_EQ(manager.max_vehicles, c.vehicles);
    EXPECT_EQ(manager.max_people, c.people);
  }
}

TEST(TrafficTier, TheSpawnerFirstComparesWithTheTiersLimits) {
  // At 4096 MB the limits are 8 and 9, and one frame already brings one of each, which the scene's
  // own zero limits would not allow. At 1024 MB both limits are 1, so ten frames must add no more.
  DeviceWorld roomy(4096, 8, "Traffic");
  roomy.frames(1);
  EXPECT_EQ(roomy.component<TrafficManager>("Traffic").live_vehicles, 1);
  EXPECT_EQ(roomy.component<TrafficManager>("Traffic").live_people, 1);

  DeviceWorld small(1024, 8, "Traffic");
  small.frames(10);
  EXPECT_EQ(small.component<TrafficManager>("Traffic").live_vehicles, 1);
  EXPECT_EQ(small.component<TrafficManager>("Traffic").live_people, 1);
}

}  // namespace
}  // namespace velmaro::testing
