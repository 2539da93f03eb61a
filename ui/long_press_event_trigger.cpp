/*
 * Times a press frame by frame: pressing records the start, Update compares it with the game
 * clock, and the other handlers decide when tracking stops. Once fired, longPressTriggered stays
 * set until the next press, which prevents a repeat.
 */
#include "ui/long_press_event_trigger.h"

#include <nlohmann/json.hpp>

#include "engine/core/time.h"
#include "engine/ui/transform_space.h"

namespace quarle {

void LongPressEventTrigger::Update() {
  if (!isPointerDown || longPressTriggered) return;
  if (engine::Time::time() - timePressStarted > durationThreshold) {
    // Set before the listeners run, so they already see the press as triggered.
    longPressTriggered = true;
    onLongPress.Invoke();
  }
}

void LongPressEventTrigger::OnPointerDown(engine::PointerEventData& /*eventData*/) {
  timePressStarted = engine::Time::time();
  isPointerDown = true;
  longPressTriggered = false;
}

void LongPressEventTrigger::OnPointerUp(engine::PointerEventData& eventData) {
  // Tests the movement of this event, not the distance from the press. With the default 10, a
  // delta of (6, 8) has length 10 and does not cancel.
  if (engine::Magnitude(eventData.delta) > moveDisCancel) isPointerDown = false;
}

void LongPressEventTrigger::OnPointerExit(engine::PointerEventData& /*eventData*/) { isPointerDown = false; }

void LongPressEventTrigger::OnPointerClick(engine::PointerEventData& /*eventData*/) {
  if (!longPressTriggered) isPointerDown = false;
}

void LongPressEventTrigger::ReadFields(const nlohmann::json& f, engine::DocumentReader& /*reader*/) {
  durationThreshold = f.value("durationThreshold", durationThreshold);
  moveDisCancel = f.value("moveDisCancel", moveDisCancel);
}

}  // namespace quarle
