#pragma once
// A tween of a rotation by Euler angles (degrees):
//   Fast:          to the end angles the short way round each axis;
//   FastBeyond360: from the current angles to the end angles as numbers (720 turns twice);
//   WorldAxisAdd:  adds the angles about the fixed axes (applied before the current rotation);
//   LocalAxisAdd:  adds the angles about the object's own axes (after the current rotation).
// The add modes with Restart loops spin for ever without drift: each loop restarts from
// the rotation the tween started with.

#include <functional>

#include "engine/core/math.h"
#include "engine/tween/tween_core.h"

namespace quarle::engine {

enum class RotateMode { Fast, FastBeyond360, WorldAxisAdd, LocalAxisAdd };

class RotationTween final : public TweenCore {
 public:
  RotationTween(std::function<Quaternion()> getter, std::function<void(Quaternion)> setter, Vector3 endEuler,
                RotateMode mode);
  void ApplyFrom(bool relative) override;

 protected:
  void Startup() override;
  void Apply(double eased, int loopIndex) override;

 private:
  std::function<Quaternion()> getter_;
  std::function<void(Quaternion)> setter_;
  Vector3 angles_;  // end angles, or the angles to add
  RotateMode mode_;
  Quaternion startRotation_{};
  Vector3 startEuler_{};
  Vector3 change_{};  // Euler change of the Fast modes
};

}  // namespace quarle::engine
