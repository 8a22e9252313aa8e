/*
 * Checks a queue that holds posted actions until begin_frame brings a time at or past their due
 * time, which is the queue's time at posting plus the delay.
 */
#include "platform/simulated_ads/ad_event_queue.h"

#include <string>

#include <gtest/gtest.h>

namespace velmaro::simulated_ads {
namespace {

TEST(AdEventQueue, RunsNothingInsideThePostingCall) {
  AdEventQueue queue;
  bool ran = false;
  queue.post(0, [&] { ran = true; });
  EXPECT_FALSE(ran);
  queue.begin_frame(0);
  EXPECT_TRUE(ran);
}

TEST(AdEventQueue, RunsWhatIsDueEarliestFirstThenInPostingOrder) {
  AdEventQueue queue;
  std::string order;
  // At 0.5 nothing is due. At 2, 'b' (due at 1) runs first, then 'a' and 'c', which tie and keep
  // their posting order.
  queue.post(2, [&] { order += 'a'; });
  queue.post(1, [&] { order += 'b'; });
  queue.post(2, [&] { order += 'c'; });
  queue.post(3, [&] { order += 'd'; });
  queue.begin_frame(0.5);
  EXPECT_EQ(order, "");
  queue.begin_frame(2);
  EXPECT_EQ(order, "bac");
  queue.begin_frame(3);
  EXPECT_EQ(order, "bacd");
}

TEST(AdEventQueue, WhatAnActionPostsWaitsForALaterFrame) {
  AdEventQueue queue;
  int runs = 0;
  queue.post(0, [&] {
    ++runs;
    // Already due when posted, yet it must wait, or an action that posts itself again would never
    // let the frame end.
    queue.post(0, [&] { ++runs; });
  });
  queue.begin_frame(1);
  EXPECT_EQ(runs, 1);
  queue.begin_frame(1);
  EXPECT_EQ(runs, 2);
}

TEST(AdEventQueue, CountsDelaysFromTheLastFrameAndNeverGoesBack) {
  AdEventQueue queue;
  queue.begin_frame(10);
  // The earlier time is ignored, so the delay of 1 below falls due at 11, not at 5.
  queue.begin_frame(4);
  EXPECT_EQ(queue.now(), 10);
  bool ran = false;
  queue.post(1, [&] { ran = true; });
  queue.begin_frame(10.5);
  EXPECT_FALSE(ran);
  queue.begin_frame(11);
  EXPECT_TRUE(ran);
}

}  // namespace
}  // namespace velmaro::simulated_ads
