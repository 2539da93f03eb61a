#pragma once
// Mouse events of scene objects that have colliders. On a phone a finger acts as the mouse:
// when a finger goes down while no finger is the mouse, the main camera's ray through it is
// cast against the colliders (Physics::Raycast), and the object of the nearest collider hit
// gets OnMouseDown; OnMouseDrag follows in every later frame while that finger stays down,
// and OnMouseUp when it lifts, wherever it is then. Each handler is called on the enabled
// components of that object that implement it. The events are delivered at the start of the
// frame, before Update (the step runs in the frame pump once a collider was enabled).

#include "engine/core/game_object.h"

namespace quarle::engine {

class IMouseDownHandler {
 public:
  virtual ~IMouseDownHandler() = default;
  virtual void OnMouseDown() = 0;
};

class IMouseDragHandler {
 public:
  virtual ~IMouseDragHandler() = default;
  virtual void OnMouseDrag() = 0;
};

class IMouseUpHandler {
 public:
  virtual ~IMouseUpHandler() = default;
  virtual void OnMouseUp() = 0;
};

struct MouseEvents {
  // The object that took the press of the finger that is down now, or nullptr.
  static GameObject* pressed();
  // The frame step.
  static void Step();
};

}  // namespace quarle::engine
