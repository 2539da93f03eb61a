#pragma once
// Turns a drag on a UI element into one grid step, or reports a tap that was no drag. A press
// yields at most one step: the first drag event that has moved the pointer more than
// DragMinDis pixels from the press decides it by the angle from straight up:
//   -45 <= a < 45     (0, -1)   up the screen (rows grow downward)
//    45 <= a <= 135   (-1, 0)   left
//  -135 < a <= -45    (1, 0)    right
//   otherwise         (0, 1)    down
// (a is positive towards the left, so exactly +45 and +135 go left, -45 up, -135 down).

#include <functional>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/ui/event_handlers.h"

namespace quarle {

class DragDirEventTrigger : public engine::ComponentOf<DragDirEventTrigger>,
                            public engine::IPointerDownHandler,
                            public engine::IPointerUpHandler,
                            public engine::IDragHandler,
                            public engine::IPointerClickHandler {
 public:
  DragDirEventTrigger() = default;
  // A copy starts without callbacks and without a press.
  DragDirEventTrigger(const DragDirEventTrigger& other) : ComponentOf(other), DragMinDis(other.DragMinDis) {}

  bool isPointerDown = false;
  bool isDragTriggered = false;
  float DragMinDis = 12;
  std::function<void(engine::Vector2Int)> onDrag;
  std::function<void()> onClick;
  engine::Vector2 startPostion{};

  // The step for a signed angle in degrees (the table above).
  static engine::Vector2Int DirectionOf(float signedAngle);

  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnPointerUp(engine::PointerEventData& eventData) override;
  void OnDrag(engine::PointerEventData& eventData) override;
  void OnPointerClick(engine::PointerEventData& eventData) override;
  void ReadFields(const nlohmann::json& fields, engine::DocumentReader& reader) override;
};

}  // namespace quarle
