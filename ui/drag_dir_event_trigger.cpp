/*
 * Turns the pointer events of one press into either a direction callback or a click callback. A
 * press stores its start point and arms the drag check; the first drag that goes far enough
 * reports a step and disarms it. isDragTriggered then stays set until the next press, which is how
 * the later click knows to stay silent.
 */
#include "ui/drag_dir_event_trigger.h"

#include <nlohmann/json.hpp>

#include "engine/ui/transform_space.h"

namespace quarle {

engine::Vector2Int DragDirEventTrigger::DirectionOf(float a) {
  if (a >= -45 && a < 45) return {0, -1};
  if (a >= 45 && a <= 135) return {-1, 0};
  if (a > -135 && a <= -45) return {1, 0};
  return {0, 1};
}

void DragDirEventTrigger::OnPointerDown(engine::PointerEventData& eventData) {
  isPointerDown = true;
  isDragTriggered = false;
  startPostion = eventData.position;
}

void DragDirEventTrigger::OnPointerUp(engine::PointerEventData& /*eventData*/) { isPointerDown = false; }

void DragDirEventTrigger::OnDrag(engine::PointerEventData& eventData) {
  if (!isPointerDown) return;
  const engine::Vector2 d = eventData.position - startPostion;
  // Squared lengths avoid a square root. With DragMinDis 12, an offset of (9, 8) gives 145 > 144
  // and counts, while (0, 12) gives exactly 144 and does not.
  if (engine::SqrMagnitude(d) <= DragMinDis * DragMinDis) return;
  const engine::Vector2Int direction = DirectionOf(engine::SignedAngle({0, 1}, d));
  if (onDrag) onDrag(direction);
  // Makes further drag events of this press return early, so only one step is reported.
  isPointerDown = false;
  isDragTriggered = true;
}

void DragDirEventTrigger::OnPointerClick(engine::PointerEventData& /*eventData*/) {
  if (isDragTriggered) return;
  if (onClick) onClick();
  isPointerDown = false;
  isDragTriggered = false;
}

void DragDirEventTrigger::ReadFields(const nlohmann::json& f, engine::DocumentReader& /*reader*/) {
  DragMinDis = f.value("DragMinDis", DragMinDis);
}

}  // namespace quarle
