#pragma once
// The handles of the tweens that hot-fix code holds (a managed Tweener is the id of one):
// internal calls that start a tween keep it here and hand its id over.

#include <cstdint>

#include "engine/tween/tween.h"

namespace quarle {

// Keeps `tween` and answers its new id; handles of tweens that have ended are dropped as new
// ones come.
std::int32_t KeepTween(engine::Tween tween);
// The tween kept under `id`, or null once its handle has been dropped.
engine::Tween* FindTween(std::int32_t id);

}  // namespace quarle
