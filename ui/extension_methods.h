#pragma once
// Showing and hiding an element by its scale, and resetting a transform. A hidden element
// stays active, so its components keep running (and keep their state) while it is hidden.

#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace quarle {

struct ExtensionMethods {
  // Activates `obj` when it is inactive, then scales it to 1 (visible) or 0 (hidden).
  static void SetVisible(engine::GameObject* obj, bool isVisible);
  // False when the local scale is (0, 0, 0) within 0.00001.
  static bool IsVisible(const engine::GameObject* obj);
  // World position 0, no local rotation, local scale 1.
  static void ResetTransformation(engine::Transform* trans);
};

}  // namespace quarle
