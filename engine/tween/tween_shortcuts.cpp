/*
 * Builds ready-made tweens for scene objects by pairing a property's getter with its setter. The
 * public functions supply those two small lambdas, and one of three templates wraps them with a
 * weak reference, creates the tween, registers it with DOTween and sets its target. The start
 * value is not read here: the tween calls the getter when it starts, after any delay, or at once
 * when From is used.
 */
#include "engine/tween/tween_shortcuts.h"

#include "engine/core/object_ref.h"
#include "engine/ui/transform_space.h"

namespace quarle::engine {
namespace {

// Getters and setters hold a weak reference: after the target dies they do nothing.
template <typename T, typename V, typename Get, typename Set>
Tween Make(T* target, V end, float duration, Get get, Set set) {
  // The closures may outlive the target, so they hold a reference that is tested on each call
  // rather than the raw pointer. With the target gone the getter yields a zero-initialized value
  // and the setter writes nothing.
  ObjectRef<T> ref(target);
  Tween t = DOTween::To<V>([ref, get]() -> V { return ref ? get(*ref.Get()) : V{}; },
                           [ref, set](V v) {
                             if (T* o = ref.Get()) set(*o, v);
                           },
                           end, duration);
  // Stores the target's instance id in the tween, which lets Advance stop it once the target is no
  // longer alive. The returned handle shares the same core.
  return t.SetTarget(target);
}

// Builds the RotationTween directly instead of going through DOTween::To, because the
// interpolation depends on the RotateMode and not just on two end values.
template <typename T, typename Get, typename Set>
Tween MakeRotation(T* target, Vector3 end, float duration, RotateMode mode, Get get, Set set) {
  ObjectRef<T> ref(target);
  auto core = std::make_shared<RotationTween>([ref, get]() { return ref ? get(*ref.Get()) : Quaternion{}; },
                                              [ref, set](Quaternion q) {
                                                if (T* o = ref.Get()) set(*o, q);
                                              },
                                              end, mode);
  // Must come before the move in the next statement, which leaves core empty. A duration of zero
  // or less finishes a finite tween on its first step after the delay.
  core->duration = duration;
  return DOTween::Add(std::move(core)).SetTarget(target);
}

// Follows the same pattern as MakeRotation, with the world or local choice left to the getter and
// setter passed in.
template <typename Get, typename Set>
Tween MakePath(Transform* target, std::vector<Vector3> waypoints, float duration, PathType type,
               int resolution, Get get, Set set) {
  ObjectRef<Transform> ref(target);
  auto core = std::make_shared<PathTween>([ref, get]() { return ref ? get(*ref.Get()) : Vector3{}; },
                                          [ref, set](Vector3 p) {
                                            if (Transform* o = ref.Get()) set(*o, p);
                                          },
                                          std::move(waypoints), type, resolution);
  core->duration = duration;
  return DOTween::Add(std::move(core)).SetTarget(target);
}

}  // namespace

// Animates a single float, so the colour channels are not part of the tween.
Tween DOFade(Graphic* graphic, float endAlpha, float duration) {
  return Make(
      graphic, endAlpha, duration, [](Graphic& g) { return g.alpha(); },
      [](Graphic& g, float a) { g.SetAlpha(a); });
}

// The interpolated value includes alpha, so endColor.a counts as well. Running this together with
// DOFade on one graphic makes both tweens drive the alpha.
Tween DOColor(Graphic* graphic, Color endColor, float duration) {
  return Make(
      graphic, endColor, duration, [](Graphic& g) { return g.color(); },
      [](Graphic& g, Color c) { g.SetColor(c); });
}

// An overshooting ease such as OutBack can produce amounts beyond endAmount, and they are handed
// to SetFillAmount unclamped.
Tween DOFillAmount(Image* image, float endAmount, float duration) {
  return Make(
      image, endAmount, duration, [](Image& i) { return i.fillAmount(); },
      [](Image& i, float v) { i.SetFillAmount(v); });
}

Tween DOScale(Transform* transform, float endScale, float duration) {
  return DOScale(transform, Vector3{endScale, endScale, endScale}, duration);
}

Tween DOScale(Transform* transform, Vector3 endScale, float duration) {
  return Make(
      transform, endScale, duration, [](Transform& t) { return t.localScale(); },
      [](Transform& t, Vector3 s) { t.SetLocalScale(s); });
}

// Writes a world position at every step, so the end point stays fixed in the world even if the
// parent moves meanwhile. DOLocalMove instead keeps its end point relative to the parent.
Tween DOMove(Transform* transform, Vector3 endPosition, float duration) {
  return Make(
      transform, endPosition, duration, [](Transform& t) { return t.position(); },
      [](Transform& t, Vector3 p) { t.SetPosition(p); });
}

Tween DOLocalMove(Transform* transform, Vector3 endPosition, float duration) {
  return Make(
      transform, endPosition, duration, [](Transform& t) { return t.localPosition(); },
      [](Transform& t, Vector3 p) { t.SetLocalPosition(p); });
}

Tween DOAnchorPos(RectTransform* rectTransform, Vector2 endPosition, float duration) {
  return Make(
      rectTransform, endPosition, duration, [](RectTransform& t) { return t.anchoredPosition(); },
      [](RectTransform& t, Vector2 p) { t.SetAnchoredPosition(p); });
}

// Reads and writes the world rotation; the getter and setter must use the same space, or the turn
// would start from the wrong orientation.
Tween DORotate(Transform* transform, Vector3 endEuler, float duration, RotateMode mode) {
  return MakeRotation(
      transform, endEuler, duration, mode, [](Transform& t) { return t.rotation(); },
      [](Transform& t, Quaternion q) { SetWorldRotation(t, q); });
}

Tween DOLocalRotate(Transform* transform, Vector3 endEuler, float duration, RotateMode mode) {
  return MakeRotation(
      transform, endEuler, duration, mode, [](Transform& t) { return t.localRotation(); },
      [](Transform& t, Quaternion q) { t.SetLocalRotation(q); });
}

Tween DOPath(Transform* transform, std::vector<Vector3> waypoints, float duration, PathType type,
             int resolution) {
  return MakePath(
      transform, std::move(waypoints), duration, type, resolution, [](Transform& t) { return t.position(); },
      [](Transform& t, Vector3 p) { t.SetPosition(p); });
}

Tween DOLocalPath(Transform* transform, std::vector<Vector3> waypoints, float duration, PathType type,
                  int resolution) {
  return MakePath(
      transform, std::move(waypoints), duration, type, resolution,
      [](Transform& t) { return t.localPosition(); }, [](Transform& t, Vector3 p) { t.SetLocalPosition(p); });
}

// Pass the component the tween was created on, since its id is what SetTarget recorded.
int DOKill(const Object* target, bool complete) { return DOTween::Kill(target, complete); }

}  // namespace quarle::engine
