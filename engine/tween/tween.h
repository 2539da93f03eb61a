#pragma once
// A handle to a running tween, with the chained settings of the usual tweening API:
//   DOFade(image, 0, 0.5f).From().SetEase(Ease::OutBack).OnComplete([] { ... });
// Handles are cheap to copy; a handle outlives its tween safely (IsActive() turns false
// when the tween completes, is killed, or its target is destroyed).

#include <functional>
#include <memory>
#include <stdexcept>

#include "engine/core/object.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween_core.h"
#include "engine/tween/value_tween.h"

namespace quarle::engine {

class Tween {
 public:
  Tween() = default;
  explicit Tween(std::shared_ptr<TweenCore> core) : core_(std::move(core)) {}

  bool valid() const { return core_ != nullptr; }
  TweenCore* core() const { return core_.get(); }

  Tween& SetEase(Ease ease) {
    return Set([&](TweenCore& c) { c.ease = ease; });
  }
  Tween& SetEase(Ease ease, float overshoot) {
    return Set([&](TweenCore& c) {
      c.ease = ease;
      c.overshoot = overshoot;
    });
  }
  // -1 loops for ever.
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart) {
    return Set([&](TweenCore& c) {
      c.loops = loops;
      c.loopType = type;
    });
  }
  Tween& SetDelay(float seconds) {
    return Set([&](TweenCore& c) { c.delay = seconds; });
  }
  // Unscaled time (runs while the game is paused by its time scale).
  Tween& SetUpdate(bool ignoreTimeScale) {
    return Set([&](TweenCore& c) { c.ignoreTimeScale = ignoreTimeScale; });
  }
  // The end value is an offset from the start value.
  Tween& SetRelative(bool relative = true) {
    return Set([&](TweenCore& c) { c.isRelative = relative; });
  }
  // Off: the tween stays after completing and can be restarted.
  Tween& SetAutoKill(bool autoKill) {
    return Set([&](TweenCore& c) { c.autoKill = autoKill; });
  }
  // The object Kill(target) finds the tween by; the tween dies with it.
  Tween& SetTarget(const Object* target) {
    return Set([&](TweenCore& c) { c.targetId = target != nullptr ? target->GetInstanceID() : 0; });
  }
  // Another object the tween dies with.
  Tween& SetLink(const Object* object) {
    return Set([&](TweenCore& c) {
      if (object != nullptr) c.linkIds.push_back(object->GetInstanceID());
    });
  }
  // Turns the tween around at once: the property jumps to the end value given at creation
  // (relative: current + it) and tweens back to where it was.
  Tween& From(bool relative = false) {
    return Set([&](TweenCore& c) { c.ApplyFrom(relative); });
  }
  // Jumps to `from` at once and tweens to the current value.
  template <typename T>
  Tween& From(T from) {
    auto* value = dynamic_cast<ValueTween<T>*>(core_.get());
    if (value == nullptr)
      throw std::invalid_argument("From: the tween does not animate a value of this kind");
    value->SetFrom(from);
    return *this;
  }

  Tween& OnStart(std::function<void()> f) {
    return Set([&](TweenCore& c) { c.onStart = std::move(f); });
  }
  Tween& OnUpdate(std::function<void()> f) {
    return Set([&](TweenCore& c) { c.onUpdate = std::move(f); });
  }
  Tween& OnStepComplete(std::function<void()> f) {
    return Set([&](TweenCore& c) { c.onStepComplete = std::move(f); });
  }
  Tween& OnComplete(std::function<void()> f) {
    return Set([&](TweenCore& c) { c.onComplete = std::move(f); });
  }
  Tween& OnKill(std::function<void()> f) {
    return Set([&](TweenCore& c) { c.onKill = std::move(f); });
  }
  Tween& OnWaypointChange(std::function<void(int)> f) {
    return Set([&](TweenCore& c) { c.onWaypointChange = std::move(f); });
  }

  // With `complete`, jumps to the end first (OnComplete runs); OnKill runs either way.
  void Kill(bool complete = false) {
    if (core_) core_->Kill(complete);
  }
  void Complete() {
    if (core_) core_->Complete();
  }
  void Pause() {
    if (core_) core_->Pause();
  }
  void Play() {
    if (core_) core_->Play();
  }
  void Restart() {
    if (core_) core_->Restart();
  }

  bool IsActive() const { return core_ && core_->active() && core_->TargetAlive(); }
  bool IsPlaying() const { return IsActive() && core_->playing() && !core_->complete(); }
  bool IsComplete() const { return core_ && core_->complete(); }
  // Seconds since the delay ended, over all loops.
  float Elapsed() const { return core_ ? static_cast<float>(core_->elapsed()) : 0.0f; }
  int CompletedLoops() const { return core_ ? core_->completedLoops() : 0; }

 private:
  template <typename F>
  Tween& Set(F&& f) {
    if (core_) f(*core_);
    return *this;
  }

  std::shared_ptr<TweenCore> core_;
};

}  // namespace quarle::engine
