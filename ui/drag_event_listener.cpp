/*
 * Forwards drag, drop and click events to whichever callbacks are set. Beginning a drag raises a
 * flag that ending or dropping lowers, and the click handler stays silent while it is up, so a
 * click is held back only if it arrives before both of those.
 */
#include "ui/drag_event_listener.h"

namespace quarle {

DragEventListener* DragEventListener::Get(engine::GameObject* go, std::any arg) {
  if (go == nullptr) return nullptr;
  DragEventListener* l = go->GetOrAddComponent<DragEventListener>();
  // Overwrites the value on an existing listener too, so fetching it again with an empty std::any
  // clears what was stored.
  l->arg = std::move(arg);
  return l;
}

void DragEventListener::OnBeginDrag(engine::PointerEventData& eventData) {
  if (onBeginDrag) onBeginDrag(eventData);
  isDrangTriggered = true;
}

void DragEventListener::OnDrag(engine::PointerEventData& eventData) {
  if (onDrag) onDrag(eventData);
}

void DragEventListener::OnEndDrag(engine::PointerEventData& eventData) {
  if (onEndDrag) onEndDrag(eventData);
  isDrangTriggered = false;
}

void DragEventListener::OnDrop(engine::PointerEventData& eventData) {
  if (onDrop) onDrop(eventData);
  isDrangTriggered = false;
}

void DragEventListener::OnPointerClick(engine::PointerEventData& eventData) {
  if (isDrangTriggered) return;
  if (onClick) onClick(eventData);
}

}  // namespace quarle
