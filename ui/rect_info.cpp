/*
 * Copies a rectangle between an element and plain fields in both directions, looking the element
 * up anew each time, so a snapshot may outlive it.
 */
#include "ui/rect_info.h"

#include "engine/core/rect_transform.h"
#include "engine/log/engine_log.h"

namespace quarle {

RectInfo::RectInfo(engine::GameObject* element) : obj(element) { RefreshTramsform(); }

void RectInfo::RefreshTramsform() {
  engine::GameObject* element = obj.Get();
  engine::RectTransform* rect = element != nullptr ? element->rectTransform() : nullptr;
  // Covers an element that is gone, logged with an empty name, and one that has no rectangle.
  // Returning before the first assignment keeps the old snapshot whole.
  if (rect == nullptr) {
    engine::EngineLog::Error("请添加正确的对象[" + (element != nullptr ? element->name() : std::string()) +
                             "]");
    return;
  }
  const engine::Vector2 position = rect->anchoredPosition();
  anchoredPosition = {position.x, position.y, 0};
  anchorMax = rect->anchorMax();
  anchorMin = rect->anchorMin();
  sizeDelta = rect->sizeDelta();
  pivot = rect->pivot();
}

void RectInfo::ApplyRectTramsform() const {
  engine::GameObject* element = obj.Get();
  engine::RectTransform* rect = element != nullptr ? element->rectTransform() : nullptr;
  if (rect == nullptr) return;
  // Only x and y go back; z has no counterpart in the rectangle.
  rect->SetAnchoredPosition({anchoredPosition.x, anchoredPosition.y});
  rect->SetAnchorMax(anchorMax);
  rect->SetAnchorMin(anchorMin);
  rect->SetSizeDelta(sizeDelta);
  rect->SetPivot(pivot);
}

}  // namespace quarle
