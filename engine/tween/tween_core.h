#pragma once
// The clock of one tween: delay, duration, loops and callbacks. Subclasses capture their
// start values and apply an eased progress to their property. A tween is advanced by the
// tween manager once per frame; see dotween.h for when.
//
// Time: `elapsed` counts from the end of the delay. Loop k (0-based) covers
// [k * duration, (k + 1) * duration); its progress eases forwards, or backwards on the odd
// loops of a yoyo. When a frame crosses the end of a loop, the end state of that loop is
// applied and OnStepComplete runs before the tween moves on, so every loop ends visibly; a
// tween paused by that callback stays at the loop's end until it plays again.
// A finished tween ends exactly on its end value.

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "engine/tween/ease.h"

namespace quarle::engine {

enum class LoopType { Restart, Yoyo, Incremental };

class TweenCore {
 public:
  virtual ~TweenCore() = default;

  // Settings (changing them once the tween runs has no effect on what already happened).
  float duration = 0;
  float delay = 0;
  int loops = 1;  // -1: endless
  LoopType loopType = LoopType::Restart;
  Ease ease = Ease::OutQuad;
  float overshoot = kDefaultOvershoot;
  bool ignoreTimeScale = false;
  bool autoKill = true;
  bool isRelative = false;

  std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onKill;
  std::function<void(int)> onWaypointChange;

  // The object the tween works on (found by Kill(target)); objects it must die with.
  int targetId = 0;
  std::vector<int> linkIds;

  int createdFrame = 0;

  bool active() const { return active_; }
  bool playing() const { return playing_; }
  bool complete() const { return complete_; }
  bool started() const { return started_; }
  double elapsed() const { return elapsed_; }
  int completedLoops() const { return completedLoops_; }
  // The target and every link are alive (a tween without them is always).
  bool TargetAlive() const;

  // One frame of `dt` seconds. A tween whose target died is killed silently: no callback.
  void Advance(double dt);
  void Pause() { playing_ = false; }
  void Play() { playing_ = true; }
  // Back to the start (delay included) and playing.
  void Restart();
  // To the end of the last loop, firing the callbacks; endless tweens ignore it.
  void Complete();
  void Kill(bool complete);
  // A From tween jumps to its from-value at once.
  virtual void ApplyFrom(bool relative) = 0;

 protected:
  // Captures the start value when the tween starts (after its delay), unless From did.
  virtual void Startup() = 0;
  // Puts the property at eased progress `eased` of loop `loopIndex`.
  virtual void Apply(double eased, int loopIndex) = 0;
  // How many whole changes an Incremental tween has added by loop `loopIndex`.
  int IncrementOf(int loopIndex) const { return loopType == LoopType::Incremental ? loopIndex : 0; }
  bool fromApplied_ = false;

 private:
  bool Alive() const { return active_ && TargetAlive(); }
  void StartIfNeeded();
  void ApplyAt(int loopIndex, double fraction);
  void Goto(double elapsed);
  void Fire(const std::function<void()>& callback);

  bool active_ = true;
  bool playing_ = true;
  bool started_ = false;
  bool delayDone_ = false;
  bool complete_ = false;
  double delayElapsed_ = 0;
  double elapsed_ = 0;
  int completedLoops_ = 0;
};

}  // namespace quarle::engine
