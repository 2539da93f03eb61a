/*
 * Turns an object between two orientations through a getter and a setter, driven by the clock in
 * TweenCore. The start is captured once, by Startup or by ApplyFrom, and each Apply computes the
 * rotation afresh from it, not from the last value written. The Fast modes interpolate Euler
 * numbers, while the add modes multiply quaternions.
 */
#include "engine/tween/rotation_tween.h"

#include <cmath>

namespace quarle::engine {
namespace {

// The signed difference b - a folded into (-180, 180].
float ShortWay(float a, float b) {
  // fmod keeps the sign of its input, so d lies within (-360, 360) and one correction is enough:
  // 350 to 10 gives -340, then 20. A half turn either way comes out as +180.
  float d = std::fmod(b - a, 360.0f);
  if (d > 180) d -= 360;
  if (d <= -180) d += 360;
  return d;
}

Quaternion EulerOf(Vector3 e) { return Quaternion::Euler(e.x, e.y, e.z); }

}  // namespace

RotationTween::RotationTween(std::function<Quaternion()> getter, std::function<void(Quaternion)> setter,
                             Vector3 endEuler, RotateMode mode)
    : getter_(std::move(getter)), setter_(std::move(setter)), angles_(endEuler), mode_(mode) {}

void RotationTween::Startup() {
  startRotation_ = getter_();
  startEuler_ = startRotation_.eulerAngles();
  Vector3 target = angles_;
  if (isRelative && (mode_ == RotateMode::Fast || mode_ == RotateMode::FastBeyond360))
    target = startEuler_ + angles_;
  // Fast folds a relative offset too, so +270 becomes a turn of -90, while FastBeyond360 keeps the
  // 270.
  if (mode_ == RotateMode::Fast)
    change_ = {ShortWay(startEuler_.x, target.x), ShortWay(startEuler_.y, target.y),
               ShortWay(startEuler_.z, target.z)};
  else
    change_ = target - startEuler_;
}

void RotationTween::ApplyFrom(bool relative) {
  // From: jump to the given rotation now and turn back to the current one.
  const Quaternion current = getter_();
  const Vector3 currentEuler = current.eulerAngles();
  switch (mode_) {
    case RotateMode::Fast:
    case RotateMode::FastBeyond360: {
      const Vector3 from = relative ? currentEuler + angles_ : angles_;
      startRotation_ = EulerOf(from);
      startEuler_ = from;
      change_ = currentEuler - from;
      if (mode_ == RotateMode::Fast)
        change_ = {ShortWay(from.x, currentEuler.x), ShortWay(from.y, currentEuler.y),
                   ShortWay(from.z, currentEuler.z)};
      break;
    }
    case RotateMode::WorldAxisAdd:
      startRotation_ = EulerOf(angles_ * -1) * current;
      break;
    case RotateMode::LocalAxisAdd:
      startRotation_ = current * EulerOf(angles_ * -1);
      break;
  }
  // Makes StartIfNeeded skip Startup, which would overwrite the start and change worked out here.
  fromApplied_ = true;
  setter_(startRotation_);
}

void RotationTween::Apply(double eased, int loopIndex) {
  // Incremental loops push k past 1: at eased 0.5 in loop 2 it is 2.5, so a change of 90 degrees
  // stands at 225.
  const float k = static_cast<float>(eased) + static_cast<float>(IncrementOf(loopIndex));
  switch (mode_) {
    case RotateMode::Fast:
    case RotateMode::FastBeyond360:
      setter_(EulerOf(startEuler_ + change_ * k));
      return;
    case RotateMode::WorldAxisAdd:
      setter_(EulerOf(angles_ * k) * startRotation_);
      return;
    case RotateMode::LocalAxisAdd:
      setter_(startRotation_ * EulerOf(angles_ * k));
      return;
  }
}

}  // namespace quarle::engine
