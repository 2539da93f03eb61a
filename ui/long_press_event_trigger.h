#pragma once
// Fires onLongPress once when a UI element is held longer than durationThreshold seconds of
// game time (strictly longer, measured each frame). The press ends when the pointer leaves
// the element, on a click that came before the long press, or when it is released after a
// last movement longer than moveDisCancel pixels; a still release keeps it tracked until
// the click or the exit that follow it.

#include "engine/core/component.h"
#include "engine/ui/engine_event.h"
#include "engine/ui/event_handlers.h"

namespace quarle {

class LongPressEventTrigger : public engine::ComponentOf<LongPressEventTrigger>,
                              public engine::IPointerDownHandler,
                              public engine::IPointerUpHandler,
                              public engine::IPointerExitHandler,
                              public engine::IPointerClickHandler {
 public:
  LongPressEventTrigger() = default;
  // A copy keeps the settings, not the press (nor the listeners, see EngineEvent).
  LongPressEventTrigger(const LongPressEventTrigger& other)
      : ComponentOf(other), durationThreshold(other.durationThreshold), moveDisCancel(other.moveDisCancel) {}

  float durationThreshold = 0.7f;
  float moveDisCancel = 10;
  engine::EngineEvent<> onLongPress;
  bool isPointerDown = false;
  bool longPressTriggered = false;
  float timePressStarted = 0;

  void Update() override;
  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnPointerUp(engine::PointerEventData& eventData) override;
  void OnPointerExit(engine::PointerEventData& eventData) override;
  void OnPointerClick(engine::PointerEventData& eventData) override;
  void ReadFields(const nlohmann::json& fields, engine::DocumentReader& reader) override;
};

}  // namespace quarle
