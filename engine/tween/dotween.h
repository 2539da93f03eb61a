#pragma once
// The tween manager. Tweens advance once per frame in the player's frame pump, at the start
// of the frame before any component's Start or Update, by the frame's game time (or its
// unscaled time for SetUpdate(true) tweens); components therefore see this frame's values.
// A tween created during a frame starts counting from that frame: it does not move in the
// frame it was made in, and one frame of dt later it is dt seconds in.

#include <functional>
#include <memory>

#include "engine/core/object.h"
#include "engine/tween/path_tween.h"
#include "engine/tween/rotation_tween.h"
#include "engine/tween/tween.h"
#include "engine/tween/value_tween.h"

namespace quarle::engine {

class DOTween {
 public:
  // A tween of any value through a getter and a setter (float, Vector2, Vector3, Color).
  template <typename T>
  static Tween To(std::function<T()> getter, std::function<void(T)> setter, T endValue, float duration) {
    auto core = std::make_shared<ValueTween<T>>(std::move(getter), std::move(setter), endValue);
    core->duration = duration;
    return Add(std::move(core));
  }
  // Calls `callback` after `delay` seconds.
  static Tween DelayedCall(float delay, std::function<void()> callback, bool ignoreTimeScale = false);
  // Takes a prepared tween under management.
  static Tween Add(std::shared_ptr<TweenCore> core);

  // Kills the tweens of `target`; returns how many.
  static int Kill(const Object* target, bool complete = false);
  static int KillAll(bool complete = false);
  static int Complete(const Object* target);
  static bool IsTweening(const Object* target);
  // Tweens alive (not killed, target alive).
  static int TotalActiveTweens();

  // The frame step (registered with the frame pump by the first tween).
  static void Update();
};

}  // namespace quarle::engine
