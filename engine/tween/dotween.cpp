/*
 * Keeps one shared list of tweens and steps it on each Update. Add stamps a tween with the current
 * frame, puts it in the list and registers Update; Update advances the active tweens, then drops
 * those that are no longer active or whose target is gone. Code that calls into tweens walks a
 * copy of the list, so callbacks can change the list without invalidating the loop.
 */
#include "engine/tween/dotween.h"

#include <algorithm>
#include <vector>

#include "engine/core/frame_pump.h"
#include "engine/core/player.h"

namespace quarle::engine {
namespace {

std::vector<std::shared_ptr<TweenCore>>& Tweens() {
  static std::vector<std::shared_ptr<TweenCore>> tweens;
  return tweens;
}

// A tween of nothing: only its clock runs.
class TimerTween final : public TweenCore {
 public:
  void ApplyFrom(bool /*relative*/) override {}

 protected:
  void Startup() override {}
  void Apply(double /*eased*/, int /*loopIndex*/) override {}
};

// Erases from the live list. Loops over a snapshot are unaffected, since their own shared_ptrs
// keep an erased tween alive until they finish.
void Compact() {
  auto& t = Tweens();
  t.erase(std::remove_if(t.begin(), t.end(), [](const auto& c) { return !c->active() || !c->TargetAlive(); }),
          t.end());
}

template <typename F>
int ForTarget(const Object* target, F&& f) {
  if (target == nullptr) return 0;
  const int id = target->GetInstanceID();
  const auto snapshot = Tweens();
  int count = 0;
  for (const auto& c : snapshot) {
    // active() is read when the tween's turn comes, so one killed by an earlier call of f is
    // neither visited nor counted.
    if (c->targetId == id && c->active()) {
      f(*c);
      ++count;
    }
  }
  return count;
}

}  // namespace

Tween DOTween::Add(std::shared_ptr<TweenCore> core) {
  FramePump::Register(&DOTween::Update);
  // Without a current player the stamp is 0, and the tween first moves in an Update whose frame
  // count is above 0.
  core->createdFrame = Player::Current() != nullptr ? Player::Current()->frameCount() : 0;
  Tweens().push_back(core);
  return Tween(std::move(core));
}

Tween DOTween::DelayedCall(float delay, std::function<void()> callback, bool ignoreTimeScale) {
  auto core = std::make_shared<TimerTween>();
  core->duration = delay;
  core->ease = Ease::Linear;
  core->ignoreTimeScale = ignoreTimeScale;
  core->onComplete = std::move(callback);
  return Add(std::move(core));
}

int DOTween::Kill(const Object* target, bool complete) {
  const int n = ForTarget(target, [complete](TweenCore& c) { c.Kill(complete); });
  Compact();
  return n;
}

int DOTween::KillAll(bool complete) {
  const auto snapshot = Tweens();
  int n = 0;
  for (const auto& c : snapshot) {
    if (!c->active()) continue;
    // A tween whose target is gone is killed without completing, even if the caller asked for
    // completion.
    c->Kill(complete && c->TargetAlive());
    ++n;
  }
  Tweens().clear();
  return n;
}

int DOTween::Complete(const Object* target) {
  return ForTarget(target, [](TweenCore& c) { c.Complete(); });
}

bool DOTween::IsTweening(const Object* target) {
  if (target == nullptr) return false;
  const int id = target->GetInstanceID();
  for (const auto& c : Tweens())
    if (c->targetId == id && c->active() && c->TargetAlive() && c->playing() && !c->complete()) return true;
  return false;
}

int DOTween::TotalActiveTweens() {
  int n = 0;
  for (const auto& c : Tweens())
    if (c->active() && c->TargetAlive()) ++n;
  return n;
}

void DOTween::Update() {
  const Player* player = Player::Current();
  if (player == nullptr) return;
  const int frame = player->frameCount();
  const double dt = player->deltaTime();
  const double unscaled = player->unscaledDeltaTime();
  // Callbacks may create or kill tweens: walk a snapshot; new tweens wait for the next frame.
  const auto snapshot = Tweens();
  for (const auto& c : snapshot) {
    // A tween made in frame 10 is skipped while the count is 10 and first advances in frame 11.
    if (!c->active() || c->createdFrame >= frame) continue;
    c->Advance(c->ignoreTimeScale ? unscaled : dt);
  }
  Compact();
}

}  // namespace quarle::engine
