#pragma once
// Tells a tap from a long press on a UI element, by game time measured each frame:
//   onDown       the element has been held longer than longPressMinTime (0.15 s); a quicker
//                tap never raises it
//   onLongPress  held longer than durationThreshold (0.7 s); the click that follows is
//                swallowed (on a frame that passes both times, onLongPress comes first)
//   onUp         released, or the pointer left the element (which also ends the press)
//   onClick      a click that came before the long press
// A release whose last movement is longer than moveDisCancel pixels ends the press too.
//   0.1 s tap: onUp, onClick      0.3 s: onDown, onUp, onClick      1 s: onDown, onLongPress, onUp

#include "engine/core/component.h"
#include "engine/ui/engine_event.h"
#include "engine/ui/event_handlers.h"

namespace quarle {

class LongPressOrClickEventTrigger : public engine::ComponentOf<LongPressOrClickEventTrigger>,
                                     public engine::IPointerDownHandler,
                                     public engine::IPointerUpHandler,
                                     public engine::IPointerExitHandler,
                                     public engine::IPointerClickHandler {
 public:
  LongPressOrClickEventTrigger() = default;
  // A copy keeps the settings, not the press (nor the listeners, see EngineEvent).
  LongPressOrClickEventTrigger(const LongPressOrClickEventTrigger& other)
      : ComponentOf(other),
        durationThreshold(other.durationThreshold),
        moveDisCancel(other.moveDisCancel),
        longPressMinTime(other.longPressMinTime),
        isClick(other.isClick) {}

  float durationThreshold = 0.7f;
  float moveDisCancel = 10;
  float longPressMinTime = 0.15f;
  bool isClick = true;  // for the game code; the trigger does not read it
  engine::EngineEvent<> onLongPress, onClick, onDown, onUp;
  bool isPointerDown = false;
  bool longPressTriggered = false;
  bool longDownTriggered = false;
  float timePressStarted = 0;

  void Update() override;
  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnPointerUp(engine::PointerEventData& eventData) override;
  void OnPointerExit(engine::PointerEventData& eventData) override;
  void OnPointerClick(engine::PointerEventData& eventData) override;
  void ReadFields(const nlohmann::json& fields, engine::DocumentReader& reader) override;
};

}  // namespace quarle
