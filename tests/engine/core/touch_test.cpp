/*
 * Queues touch samples, steps one frame at a time and reads the touches back through Input.
 * Samples queued before a step belong to that frame; a finger without a new sample is reported as
 * resting, and a lifted or cancelled one disappears a frame after its last sample. The tests
 * follow one finger through press, movement and lift, then two fingers at once, then a tap within
 * a single frame.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/player.h"
#include "engine/core/time.h"
#include "engine/log/engine_log.h"

namespace quarle::engine::testing {
namespace {

class TouchTest : public ::testing::Test {
 protected:
  TouchTest() { EngineLog::SetConsole(false); }
  void Frame() { player.Step(1.0f / 30); }
  std::vector<Touch> Touches() const { return player.touches(); }
  Player player;
};

TEST_F(TouchTest, AFingerStaysOnTheScreenFromItsPressToItsLiftWithItsMovementPerSample) {
  player.QueueTouch({0, {100, 200}, TouchPhase::Began});
  Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vector2{0, 0})) << "a press has not moved";

  Frame();  // no sample: the finger rests where it was
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  EXPECT_EQ(Input::GetTouch(0).position, (Vector2{100, 200}));

  player.QueueTouch({0, {130, 190}, TouchPhase::Moved});
  Frame();
  // Movement is the new position minus the previous one: (130 - 100, 190 - 200) = (30, -10).
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vector2{30, -10}));
  player.QueueTouch({0, {131, 190}, TouchPhase::Moved});
  Frame();
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vector2{1, 0})) << "measured from the last sample";

  player.QueueTouch({0, {140, 190}, TouchPhase::Ended});
  Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  // The lift carries movement too: 140 - 131 = 9.
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vector2{9, 0}));
  Frame();
  EXPECT_EQ(Input::touchCount(), 0) << "a lifted finger is gone";
}

TEST_F(TouchTest, TwoFingersAreCountedWhileEitherRestsAndAreOrderedByFinger) {
  // Finger 1 is pressed first, so listing by age would put it ahead of finger 0.
  player.QueueTouch({1, {500, 500}, TouchPhase::Began});
  Frame();
  player.QueueTouch({0, {10, 10}, TouchPhase::Began});
  Frame();
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Stationary);

  player.QueueTouch({1, {500, 520}, TouchPhase::Canceled});
  Frame();
  EXPECT_EQ(Input::touchCount(), 2) << "the cancel is this frame's sample of finger 1";
  Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
}

TEST_F(TouchTest, ATapInOneFrameIsBothSamplesAndLeavesNoFingerBehind) {
  player.QueueTouch({0, {5, 5}, TouchPhase::Began});
  player.QueueTouch({0, {5, 5}, TouchPhase::Ended});
  Frame();
  // Both entries belong to finger 0, so the count is of samples here and not of fingers.
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Ended);
  Frame();
  EXPECT_EQ(Input::touchCount(), 0);
}

}  // namespace
}  // namespace quarle::engine::testing
