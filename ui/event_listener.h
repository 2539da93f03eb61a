#pragma once
// Pointer events of any UI element as callbacks that game code assigns: click, down, enter,
// exit, up, select, update-selected and move, each forwarded with its event data to the
// callback of that name when it is set.
//
//   EventListener::Get(icon)->onClick = [](engine::PointerEventData& e) { ... };

#include <functional>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/ui/event_handlers.h"

namespace quarle {

class EventListener : public engine::ComponentOf<EventListener>,
                      public engine::IPointerClickHandler,
                      public engine::IPointerDownHandler,
                      public engine::IPointerEnterHandler,
                      public engine::IPointerExitHandler,
                      public engine::IPointerUpHandler,
                      public engine::ISelectHandler,
                      public engine::IUpdateSelectedHandler,
                      public engine::IMoveHandler {
 public:
  using PointerDataDelegate = std::function<void(engine::PointerEventData&)>;
  using BaseDataDelegate = std::function<void(engine::BaseEventData&)>;
  using AxisDataDelegate = std::function<void(engine::AxisEventData&)>;

  EventListener() = default;
  // A copy starts without callbacks: they were assigned to the original by code.
  EventListener(const EventListener& other) : ComponentOf(other) {}

  PointerDataDelegate onClick, onDown, onEnter, onExit, onUp;
  BaseDataDelegate onSelect, onUpdateSelect;
  AxisDataDelegate onMove;

  // The element's listener, added when it has none; nullptr for no element.
  static EventListener* Get(engine::GameObject* go);
  static EventListener* Get(const engine::Component* component);

  void OnPointerClick(engine::PointerEventData& eventData) override { Call(onClick, eventData); }
  void OnPointerDown(engine::PointerEventData& eventData) override { Call(onDown, eventData); }
  void OnPointerEnter(engine::PointerEventData& eventData) override { Call(onEnter, eventData); }
  void OnPointerExit(engine::PointerEventData& eventData) override { Call(onExit, eventData); }
  void OnPointerUp(engine::PointerEventData& eventData) override { Call(onUp, eventData); }
  void OnSelect(engine::BaseEventData& eventData) override { Call(onSelect, eventData); }
  void OnUpdateSelected(engine::BaseEventData& eventData) override { Call(onUpdateSelect, eventData); }
  void OnMove(engine::AxisEventData& eventData) override { Call(onMove, eventData); }

 private:
  template <typename F, typename D>
  static void Call(const F& callback, D& data) {
    if (callback) callback(data);
  }
};

}  // namespace quarle
