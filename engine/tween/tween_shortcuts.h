#pragma once
// Tweens of the common properties of scene objects. Each tween's target is the component
// passed in: Kill(target) finds it, and it dies (silently, without callbacks) when that
// component or its object is destroyed.

#include <vector>

#include "engine/core/math.h"
#include "engine/core/rect_transform.h"
#include "engine/core/transform.h"
#include "engine/tween/dotween.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"

namespace quarle::engine {

// The alpha of a graphic's colour.
Tween DOFade(Graphic* graphic, float endAlpha, float duration);
Tween DOColor(Graphic* graphic, Color endColor, float duration);
Tween DOFillAmount(Image* image, float endAmount, float duration);

// Local scale: uniform (all three axes to `endScale`) or per axis.
Tween DOScale(Transform* transform, float endScale, float duration);
Tween DOScale(Transform* transform, Vector3 endScale, float duration);
// World position / local position / a rectangle's anchored position.
Tween DOMove(Transform* transform, Vector3 endPosition, float duration);
Tween DOLocalMove(Transform* transform, Vector3 endPosition, float duration);
Tween DOAnchorPos(RectTransform* rectTransform, Vector2 endPosition, float duration);
// World rotation / local rotation, in Euler degrees (see RotateMode).
Tween DORotate(Transform* transform, Vector3 endEuler, float duration, RotateMode mode = RotateMode::Fast);
Tween DOLocalRotate(Transform* transform, Vector3 endEuler, float duration,
                    RotateMode mode = RotateMode::Fast);
// World / local position along waypoints (see PathTween).
Tween DOPath(Transform* transform, std::vector<Vector3> waypoints, float duration,
             PathType type = PathType::Linear, int resolution = 10);
Tween DOLocalPath(Transform* transform, std::vector<Vector3> waypoints, float duration,
                  PathType type = PathType::Linear, int resolution = 10);

// Kills the tweens whose target is `target`; returns how many.
int DOKill(const Object* target, bool complete = false);

}  // namespace quarle::engine
