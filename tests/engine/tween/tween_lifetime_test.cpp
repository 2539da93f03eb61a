/*
 * Checks how a tween ends: killed by hand, by target, or from its own callback, completed and kept
 * for a restart, or cut off when its target is destroyed. Most cases start a tween through the
 * shortcuts, step the fixture's player by exact frame times and count callbacks, so the expected
 * numbers follow from frame time against tween length. The last case uses a plain player instead,
 * because it needs the cap on long frames that the fixture lifts.
 */
#include <string>
#include <vector>

#include "engine/core/object_ref.h"
#include "tests/engine/tween/tween_test_support.h"

namespace quarle::engine::testing {
namespace {

struct Calls {
  int updates = 0, completes = 0, kills = 0;
  // The callbacks hold this, so the counter must stay in place and outlive the tween's last
  // callback.
  void Attach(Tween& t) {
    t.OnUpdate([this] { ++updates; }).OnComplete([this] { ++completes; }).OnKill([this] { ++kills; });
  }
};

TEST_F(TweenTest, KillStopsWhereItIsAndKillWithCompleteJumpsToTheEnd) {
  Image* a = MakeImage("a");
  Image* b = MakeImage("b");
  Calls ca, cb;
  Tween ta = DOFade(a, 0, 1).SetEase(Ease::Linear);
  Tween tb = DOFade(b, 0, 1).SetEase(Ease::Linear);
  ca.Attach(ta);
  cb.Attach(tb);
  // Half of a one-second linear fade from 1 to 0 leaves alpha at 0.5, the value a plain kill must
  // keep.
  Frames(1, 0.5f);
  ta.Kill();
  tb.Kill(true);
  Frames(2, 0.5f);
  EXPECT_FLOAT_EQ(a->alpha(), 0.5f);
  EXPECT_EQ(ca.completes, 0);
  EXPECT_EQ(ca.kills, 1);
  EXPECT_EQ(ca.updates, 1);
  EXPECT_EQ(b->alpha(), 0);
  EXPECT_EQ(cb.completes, 1);
  EXPECT_EQ(cb.kills, 1);
  EXPECT_FALSE(ta.IsActive());
  ta.Kill(true);  // a dead tween ignores further calls
  EXPECT_EQ(ca.completes, 0);
}

TEST_F(TweenTest, KillByTargetFindsOnlyThatTargetsTweens) {
  Image* a = MakeImage("a");
  Image* b = MakeImage("b");
  DOFade(a, 0, 1);
  DOFillAmount(a, 0, 1);
  Tween other = DOFade(b, 0, 1);
  EXPECT_TRUE(DOTween::IsTweening(a));
  EXPECT_EQ(DOKill(a), 2);
  EXPECT_FALSE(DOTween::IsTweening(a));
  EXPECT_TRUE(other.IsActive());
  EXPECT_EQ(DOTween::TotalActiveTweens(), 1);
}

TEST_F(TweenTest, ATweenKilledInItsOwnUpdateNeverCompletes) {
  Image* img = MakeImage();
  Calls c;
  Tween t = DOFade(img, 0, 1);
  c.Attach(t);
  // This replaces the update callback set by Attach, so the lambda counts for itself; if both ran,
  // updates would reach 2.
  t.OnUpdate([&] {
    ++c.updates;
    t.Kill();
  });
  // 1.5 s outlasts the one-second fade, so a tween that survived its kill would show up as a
  // completion.
  Frames(3, 0.5f);
  EXPECT_EQ(c.updates, 1);
  EXPECT_EQ(c.completes, 0);
  EXPECT_EQ(c.kills, 1);
}

TEST_F(TweenTest, AutoKillOffKeepsACompletedTweenForRestart) {
  float v = 0;
  int completes = 0;
  Tween t = DOTween::To<float>([&] { return v; }, [&](float x) { v = x; }, 1, 0.5f)
                .SetAutoKill(false)
                .OnComplete([&] { ++completes; });
  // The first frame reaches the end; the second shows that a finished tween does not complete
  // again while it waits.
  Frames(2, 0.5f);
  EXPECT_EQ(v, 1);
  EXPECT_TRUE(t.IsComplete());
  EXPECT_TRUE(t.IsActive());
  // Restart writes the start value at once, before another frame runs, and the next completion
  // brings the count to 2.
  t.Restart();
  EXPECT_EQ(v, 0);
  Frames(1, 0.5f);
  EXPECT_EQ(v, 1);
  EXPECT_EQ(completes, 2);
}

// A target that dies mid-way takes its tweens with it: no setter, no callback runs after
// its death. The callbacks below would read freed memory if they ran (ASan builds catch it).
TEST_F(TweenTest, ATweenWhoseTargetIsDestroyedDiesSilently) {
  Image* img = MakeImage("doomed");
  std::vector<std::string> log;
  DOFade(img, 0, 1)
      .OnUpdate([&log, img] { log.push_back("update " + img->gameObject()->name()); })
      .OnComplete([&log, img] { log.push_back("complete " + img->gameObject()->name()); })
      .OnKill([&log, img] { log.push_back("kill " + img->gameObject()->name()); });
  Frames(1, 0.25f);
  Object::Destroy(img->gameObject());  // at the end of the next frame
  // The object lives until this frame ends, so the tween logs its second update here.
  Frames(1, 0.25f);
  // Time now passes the fade's one second, so a missing "complete" is due to the destroyed target
  // and not to a short run.
  Frames(4, 0.25f);
  EXPECT_EQ(log, (std::vector<std::string>{"update doomed", "update doomed"}));
  EXPECT_EQ(DOTween::TotalActiveTweens(), 0);
}

TEST_F(TweenTest, ATargetDestroyedAtOnceByAnotherTweensCallbackIsNotTouched) {
  Image* killer = MakeImage("killer");
  Image* victim = MakeImage("victim");
  Transform* victimTransform = victim->transform();
  int victimCalls = 0;
  // The reference turns empty once the victim is gone, so later updates of the killer skip the
  // destroy.
  DOFade(killer, 0, 1).OnUpdate([victim = ObjectRef<Image>(victim)] {
    if (victim) Object::DestroyImmediate(victim->gameObject());
  });
  // Both tweens run in the same pass; the second one finds its target gone.
  DOFade(victim, 0, 1).OnUpdate([&] { ++victimCalls; });
  // This one targets the transform rather than the image, so tweens on either part of the object
  // must end with it.
  DOScale(victimTransform, 2, 1).OnComplete([&] { ++victimCalls; });
  Frames(1, 0.5f);
  Frames(2, 0.5f);
  EXPECT_EQ(victimCalls, 0);
  EXPECT_EQ(DOTween::TotalActiveTweens(), 0) << "the killer completed, the victim's tweens died";
}

TEST_F(TweenTest, ATweenThatDestroysItsOwnTargetStopsCallingBack) {
  Image* img = MakeImage();
  int after = 0;
  // The raw pointer is good for one call only: a second update would use the destroyed image.
  DOFade(img, 0, 1)
      .OnUpdate([img] { Object::DestroyImmediate(img->gameObject()); })
      .OnComplete([&] { ++after; })
      .OnKill([&] { ++after; });
  Frames(4, 0.5f);
  EXPECT_EQ(after, 0);
}

TEST_F(TweenTest, KillAllCompletesOnlyTweensWhoseTargetsLive) {
  Image* a = MakeImage("a");
  Image* b = MakeImage("b");
  int completes = 0;
  DOFade(a, 0, 1).OnComplete([&] { ++completes; });
  DOFade(b, 0, 1).OnComplete([&] { ++completes; });
  Frames(1, 0.25f);
  Object::DestroyImmediate(b->gameObject());
  // No frame has run since b was destroyed, so its tween still counts towards the 2, though it
  // gets no completion.
  EXPECT_EQ(DOTween::KillAll(true), 2);
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(a->alpha(), 0);
}

TEST(TweenFrameStepTest, OneLongFrameDoesNotFinishAHalfSecondWaitUnlessItCountsRealTime) {
  // A start that took 1.3 s: a 0.5 s wait in game time is a third of a second further after
  // that frame, one in real (unscaled) time is over.
  Player player;
  bool gameTimeWait = false, realTimeWait = false;
  DOTween::DelayedCall(0.5f, [&] { gameTimeWait = true; });
  DOTween::DelayedCall(0.5f, [&] { realTimeWait = true; }, /*ignoreTimeScale=*/true);
  player.Step(1.0f / 30);
  player.Step(1.3f);
  EXPECT_FALSE(gameTimeWait);
  EXPECT_TRUE(realTimeWait);
  player.Step(1.0f / 30);
  EXPECT_FALSE(gameTimeWait);
  // Game time stands near 1/30 + 1/3 + 1/30 = 0.4 s, so about three more frames are due; five
  // leave room for rounding.
  for (int i = 0; i < 5 && !gameTimeWait; ++i) player.Step(1.0f / 30);
  EXPECT_TRUE(gameTimeWait) << "0.5 s of game time passed";
  // There is no fixture to clear up here, and a wait that had not fired would still refer to these
  // locals.
  DOTween::KillAll();
}

}  // namespace
}  // namespace quarle::engine::testing
