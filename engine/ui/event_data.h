#pragma once
// What the event system hands to pointer, selection and move handlers.

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/object_ref.h"

namespace quarle::engine {

class Camera;
class EventSystem;
class GraphicRaycaster;

struct RaycastResult {
  ObjectRef<GameObject> gameObject;
  ObjectRef<GraphicRaycaster> module;
  float distance = 0;    // along the pointer's ray; 0 for overlay canvases
  int index = 0;         // position in the sorted result list
  int depth = 0;         // drawing position in its canvas
  int sortingLayer = 0;  // layer value (drawing order of the layer)
  int sortingOrder = 0;
  Vector3 worldPosition{};
  Vector2 screenPosition{};
  bool isValid() const { return gameObject.Get() != nullptr; }
  // The camera of the canvas that was hit, nullptr for overlay canvases.
  Camera* eventCamera() const;
};

class BaseEventData {
 public:
  explicit BaseEventData(EventSystem* system = nullptr) : eventSystem(system) {}
  virtual ~BaseEventData() = default;
  EventSystem* eventSystem;
  bool used = false;
  void Use() { used = true; }
  void Reset() { used = false; }
  GameObject* selectedObject() const;
};

enum class InputButton { Left, Right, Middle };

class PointerEventData : public BaseEventData {
 public:
  using BaseEventData::BaseEventData;

  int pointerId = 0;
  InputButton button = InputButton::Left;
  Vector2 position{};
  Vector2 delta{};          // movement since the pointer's last sample
  Vector2 pressPosition{};  // where the press began
  Vector2 scrollDelta{};
  float clickTime = 0;  // game time of the last click
  int clickCount = 0;
  bool eligibleForClick = false;
  bool dragging = false;
  bool useDragThreshold = true;

  ObjectRef<GameObject> pointerEnter;     // the object the pointer is over
  ObjectRef<GameObject> pointerPress;     // the object that took the press (down or click handler)
  ObjectRef<GameObject> rawPointerPress;  // the object hit by the press, handler or not
  ObjectRef<GameObject> lastPress;
  ObjectRef<GameObject> pointerDrag;  // the object receiving drag events
  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;
  std::vector<ObjectRef<GameObject>> hovered;  // objects entered, from the deepest up

  bool IsPointerMoving() const { return delta.x != 0 || delta.y != 0; }
  Camera* enterEventCamera() const { return pointerCurrentRaycast.eventCamera(); }
  Camera* pressEventCamera() const { return pointerPressRaycast.eventCamera(); }
};

enum class MoveDirection { Left, Up, Right, Down, None };

class AxisEventData : public BaseEventData {
 public:
  using BaseEventData::BaseEventData;
  Vector2 moveVector{};
  MoveDirection moveDir = MoveDirection::None;
};

}  // namespace quarle::engine
