#pragma once
// A snapshot of one UI element's rectangle (anchored position, anchors, size, pivot), to
// switch a screen between layouts: take it from the element, apply it back later.

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/object_ref.h"

namespace quarle {

class RectInfo {
 public:
  RectInfo() = default;
  // Stores the element and takes a snapshot of it.
  explicit RectInfo(engine::GameObject* obj);

  // The element described.
  engine::ObjectRef<engine::GameObject> obj;
  engine::Vector3 anchoredPosition;  // z is always 0
  engine::Vector2 anchorMax;
  engine::Vector2 anchorMin;
  engine::Vector2 sizeDelta;
  engine::Vector2 pivot;
  // For the game code.
  bool IsShow = false;

  // Copies the element's rectangle; an element without one logs "请添加正确的对象[<name>]"
  // and the old values stay.
  void RefreshTramsform();
  // Writes the snapshot back: anchored position, anchor max, anchor min, size, pivot.
  // Nothing without a rectangle.
  void ApplyRectTramsform() const;
};

}  // namespace quarle
