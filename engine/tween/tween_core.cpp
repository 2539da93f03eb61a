#include "engine/tween/tween_core.h"

#include <cmath>

#include "engine/core/lifecycle_guard.h"

namespace quarle::engine {

bool TweenCore::TargetAlive() const {
  if (targetId != 0 && !Object::IsAlive(targetId)) return false;
  for (int id : linkIds)
    if (!Object::IsAlive(id)) return false;
  return true;
}

void TweenCore::Fire(const std::function<void()>& callback) {
  if (callback && Alive()) Guarded([&] { callback(); });
}

void TweenCore::StartIfNeeded() {
  if (started_) return;
  started_ = true;
  if (!fromApplied_) Guarded([&] { Startup(); });
  Fire(onStart);
}

void TweenCore::ApplyAt(int loopIndex, double fraction) {
  if (!Alive()) return;
  const bool backward = loopType == LoopType::Yoyo && loopIndex % 2 == 1;
  const double f = backward ? 1 - fraction : fraction;
  const double eased = f <= 0 ? 0 : (f >= 1 ? 1 : EaseValue(ease, f, overshoot));
  Guarded([&] { Apply(eased, loopIndex); });
}

void TweenCore::Advance(double dt) {
  if (!active_) return;
  if (!TargetAlive()) {
    active_ = false;
    return;
  }
  if (!playing_ || complete_) return;
  if (!delayDone_) {
    delayElapsed_ += dt;
    if (delayElapsed_ < delay) return;
    dt = delayElapsed_ - delay;
    delayDone_ = true;
  }
  StartIfNeeded();
  if (!Alive()) return;
  Goto(elapsed_ + dt);
}

void TweenCore::Goto(double to) {
  elapsed_ = to;
  const bool instant = duration <= 0;
  const bool finite = loops >= 0;
  const int loopCount = finite ? (loops == 0 ? 1 : loops) : 0;
  const bool finished = finite && (instant || to >= static_cast<double>(duration) * loopCount);
  int reached;  // whole loops done at `to`
  if (finished)
    reached = loopCount;
  else if (instant)
    reached = completedLoops_ + 1;  // an endless zero-length tween repeats once per frame
  else
    reached = static_cast<int>(std::floor(to / duration));

  // Show the end of every loop this frame has run through.
  while (completedLoops_ < reached && Alive()) {
    ApplyAt(completedLoops_, 1);
    ++completedLoops_;
    if (completedLoops_ < reached || !finished) Fire(onStepComplete);
    // A callback that paused the tween holds it at the end of this loop: the rest of the
    // frame's time is not spent, and playing again goes on from there.
    if (!playing_ && active_) {
      elapsed_ = static_cast<double>(completedLoops_) * duration;
      return;
    }
  }
  // A callback may have completed or killed the tween meanwhile.
  if (!Alive() || complete_) return;
  if (!finished) {
    const double fraction = instant ? 1 : (to - static_cast<double>(completedLoops_) * duration) / duration;
    ApplyAt(completedLoops_, fraction);
    Fire(onUpdate);
    return;
  }
  Fire(onUpdate);
  if (complete_ || !Alive()) return;
  complete_ = true;
  Fire(onStepComplete);
  Fire(onComplete);
  if (autoKill && active_) Kill(false);
}

void TweenCore::Restart() {
  if (!active_) return;
  delayDone_ = delay <= 0;
  delayElapsed_ = 0;
  complete_ = false;
  completedLoops_ = 0;
  elapsed_ = 0;
  playing_ = true;
  if (started_) ApplyAt(0, 0);
}

void TweenCore::Complete() {
  if (!active_ || complete_ || loops < 0 || !TargetAlive()) return;
  delayDone_ = true;
  StartIfNeeded();
  if (!Alive()) return;
  Goto(static_cast<double>(duration) * (loops == 0 ? 1 : loops));
}

void TweenCore::Kill(bool complete) {
  if (!active_) return;
  if (complete) Complete();
  if (!active_) return;  // completing killed it already
  Fire(onKill);
  active_ = false;
}

}  // namespace quarle::engine
