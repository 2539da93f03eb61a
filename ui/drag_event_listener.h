#pragma once
// Drag, drop and click of a UI element as callbacks, with a value of the caller's choice
// (`arg`) for them to read. The click that ends a drag (released over the element while the
// drag is still in progress) is not passed on.
//
//   auto* l = DragEventListener::Get(card, std::any(slotIndex));
//   l->onEndDrag = [l](engine::PointerEventData& e) { Drop(std::any_cast<int>(l->arg), e); };

#include <any>
#include <functional>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/ui/event_handlers.h"

namespace quarle {

class DragEventListener : public engine::ComponentOf<DragEventListener>,
                          public engine::IBeginDragHandler,
                          public engine::IDragHandler,
                          public engine::IEndDragHandler,
                          public engine::IDropHandler,
                          public engine::IPointerClickHandler {
 public:
  using PointerDataDelegate = std::function<void(engine::PointerEventData&)>;

  DragEventListener() = default;
  // A copy starts without callbacks, value or drag.
  DragEventListener(const DragEventListener& other) : ComponentOf(other) {}

  PointerDataDelegate onDrag, onBeginDrag, onEndDrag, onDrop, onClick;
  std::any arg;
  bool isDrangTriggered = false;  // a drag is in progress

  // The element's listener (added when it has none) with `arg` set, replacing an earlier
  // value; nullptr for no element.
  static DragEventListener* Get(engine::GameObject* go, std::any arg);

  void OnBeginDrag(engine::PointerEventData& eventData) override;
  void OnDrag(engine::PointerEventData& eventData) override;
  void OnEndDrag(engine::PointerEventData& eventData) override;
  void OnDrop(engine::PointerEventData& eventData) override;
  void OnPointerClick(engine::PointerEventData& eventData) override;
};

}  // namespace quarle
