/*
 * Times a press and turns pointer events into four callbacks. OnPointerDown stamps the start and
 * clears both flags, Update polls the held time while the press lasts, and the up, exit and click
 * handlers can end it. longPressTriggered outlives the release, so a click that arrives afterwards
 * is still recognised as the tail of a long press.
 */
#include "ui/long_press_or_click_event_trigger.h"

#include <nlohmann/json.hpp>

#include "engine/core/time.h"
#include "engine/ui/transform_space.h"

namespace quarle {

void LongPressOrClickEventTrigger::Update() {
  // Once the long press has fired nothing more is due, so polling rests until the next
  // OnPointerDown.
  if (!isPointerDown || longPressTriggered) return;
  const float held = engine::Time::time() - timePressStarted;
  if (held > durationThreshold) {
    longPressTriggered = true;
    onLongPress.Invoke();
  }
  if (held > longPressMinTime && !longDownTriggered) {
    longDownTriggered = true;
    onDown.Invoke();
  }
}

void LongPressOrClickEventTrigger::OnPointerDown(engine::PointerEventData& /*eventData*/) {
  timePressStarted = engine::Time::time();
  isPointerDown = true;
  longPressTriggered = false;
  longDownTriggered = false;
}

void LongPressOrClickEventTrigger::OnPointerUp(engine::PointerEventData& eventData) {
  if (engine::Magnitude(eventData.delta) > moveDisCancel) isPointerDown = false;
  onUp.Invoke();
}

void LongPressOrClickEventTrigger::OnPointerExit(engine::PointerEventData& /*eventData*/) {
  isPointerDown = false;
  onUp.Invoke();
}

void LongPressOrClickEventTrigger::OnPointerClick(engine::PointerEventData& /*eventData*/) {
  if (longPressTriggered) return;
  onClick.Invoke();
  isPointerDown = false;
}

void LongPressOrClickEventTrigger::ReadFields(const nlohmann::json& f, engine::DocumentReader& /*reader*/) {
  durationThreshold = f.value("durationThreshold", durationThreshold);
  moveDisCancel = f.value("moveDisCancel", moveDisCancel);
  longPressMinTime = f.value("longPressMinTime", longPressMinTime);
  isClick = f.value("isClick", isClick);
}

}  // namespace quarle
