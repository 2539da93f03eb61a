/*
 * Checks that a tween paused from its own OnStepComplete holds at the loop's end, drops the time
 * left in that frame and goes on from there after Play. Both tests use endless Yoyo loops and a
 * frame that runs past the loop's end, so leftover time would show up as a wrong value or an extra
 * waypoint.
 */
#include <vector>

#include "tests/engine/tween/tween_test_support.h"

namespace quarle::engine::testing {
namespace {

TEST_F(TweenTest, ATweenPausedAtTheEndOfALoopStaysThereUntilItPlaysAgain) {
  float value = 0;
  int steps = 0;
  Tween t = DOTween::To<float>([&] { return value; }, [&](float v) { value = v; }, 1, 1)
                .SetEase(Ease::Linear)
                .SetLoops(-1, LoopType::Yoyo);
  t.OnStepComplete([&] {
    ++steps;
    t.Pause();
  });
  Frames(1, 0);     // the frame the tween was made in
  Frames(3, 0.4f);  // 0.4, 0.8, then 1.2: the loop ends inside the third frame
  EXPECT_EQ(steps, 1);
  EXPECT_FLOAT_EQ(value, 1) << "held at the loop's end, not 0.2 into the way back";
  Frames(2, 0.4f);
  EXPECT_FLOAT_EQ(value, 1);
  t.Play();
  Frames(1, 0.25f);
  EXPECT_FLOAT_EQ(value, 0.75f) << "the way back starts where the pause held it";
}

TEST_F(TweenTest, APathTweenPausedAtAWaypointReportsNothingMoreUntilItPlays) {
  Transform* tr = GameObject::Create("walker")->transform();
  std::vector<int> reached;
  Tween t = DOLocalPath(tr, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, 2)
                .SetEase(Ease::Linear)
                .SetLoops(-1, LoopType::Yoyo);
  t.OnWaypointChange([&](int i) { reached.push_back(i); }).OnStepComplete([&] { t.Pause(); });
  Frames(1, 0);
  Frames(3, 0.7f);  // the far end is reached 0.1 s before the third frame ends
  Frames(2, 0.7f);
  EXPECT_EQ(reached, (std::vector<int>{0, 1, 2}));
  EXPECT_FLOAT_EQ(tr->localPosition().x, 2);
  t.Play();
  // The path covers one unit per second, so 1 s leads from x = 2 back to x = 1 and reports
  // waypoint 1 once more.
  Frames(2, 0.5f);
  EXPECT_EQ(reached, (std::vector<int>{0, 1, 2, 1}));
  EXPECT_FLOAT_EQ(tr->localPosition().x, 1);
}

}  // namespace
}  // namespace quarle::engine::testing
