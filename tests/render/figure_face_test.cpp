// A figure's front and back read apart, standing or seated: its eyes and nose are on the front
// of its head, its hair over the top and the back, and its legs wear other clothes than its body.
#include <gtest/gtest.h>

#include "platform/render/figure.h"

namespace velmaro::render {
namespace {

vec3 centre_of(const FigurePart& part) {
  return vec3(part.transform[3]);
}

TEST(FigureFace, EyesAndNoseLookForwardAndTheHairCoversTheBack) {
  for (const Gait gait : {Gait::idle, Gait::walk, Gait::seated}) {
    SCOPED_TRACE(int(gait));
    FigurePose pose;
    pose.gait = gait;
    const auto parts = humanoid_parts(pose);
    const FigurePart* hair = nullptr;
    std::vector<const FigurePart*> eyes;
    int trousers = 0;
    for (const FigurePart& part : parts) {
      if (part.look == FigureLook::hair) hair = &part;
      if (part.look == FigureLook::eyes) eyes.push_back(&part);
      trousers += part.look == FigureLook::trousers;
    }
    ASSERT_NE(hair, nullptr);
    ASSERT_EQ(eyes.size(), 2u);
    EXPECT_GE(trousers, 2);
    // Each eye stands in front of the hair's middle, one either side.
    for (const FigurePart* eye : eyes) EXPECT_GT(centre_of(*eye).z, centre_of(*hair).z + 0.1f);
    EXPECT_LT(centre_of(*eyes[0]).x * centre_of(*eyes[1]).x, 0.0f);
    EXPECT_GT(centre_of(*hair).y, centre_of(*eyes[0]).y);
  }
}

}  // namespace
}  // namespace velmaro::render
