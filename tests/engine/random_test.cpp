// The world's random draws are pinned: the same seed gives the same traffic, idles and dumps
// on every platform the game is built for, and as it did before.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "platform/engine/random.h"

namespace velmaro {
namespace {

TEST(Random, DrawsTheSameNumbersForASeedEverywhere) {
  Random random(1);
  std::vector<int> small;
  for (int i = 0; i < 8; ++i) small.push_back(random.range(0, 7));
  EXPECT_EQ(small, (std::vector<int>{0, 0, 3, 0, 2, 6, 3, 0}));
  std::vector<int> wide;
  for (int i = 0; i < 4; ++i) wide.push_back(random.range(-5, 1000000));
  EXPECT_EQ(wide, (std::vector<int>{569844, 635229, 89448, 556176}));
  const float unit[] = {0.78965199f, 0.221633673f, 0.418668538f, 0.249777928f};
  for (const float expected : unit) EXPECT_EQ(random.uniform(0.0f, 1.0f), expected);
  EXPECT_EQ(random.uniform(1.15f, 0.95f), 1.0083729f);
}

TEST(Random, StaysWithinItsBounds) {
  Random random(7);
  for (int i = 0; i < 2000; ++i) {
    const int any = random.range(INT_MIN, INT_MAX);
    EXPECT_LT(any, INT_MAX);
    const int few = random.range(-3, 2);
    EXPECT_GE(few, -3);
    EXPECT_LT(few, 2);
    const float f = random.uniform(-1.0f, -0.5f);
    EXPECT_GE(f, -1.0f);
    EXPECT_LE(f, -0.5f);
  }
  EXPECT_EQ(random.range(4, 4), 4);
  EXPECT_EQ(random.range(5, 1), 5);
}

}  // namespace
}  // namespace velmaro
