#pragma once
// A control that runs its onClick listeners when it is clicked (pressed and released over
// it) while active and interactable.

#include "engine/ui/engine_event.h"
#include "engine/ui/selectable.h"

namespace quarle::engine {

class Button : public ComponentOf<Button, Selectable>, public IPointerClickHandler {
 public:
  Button() = default;
  Button(const Button& other) = default;

  EngineEvent<> onClick;

  // What a click does: the listeners, when the button is active and interactable.
  void Press();
  void OnPointerClick(PointerEventData& eventData) override;
};

}  // namespace quarle::engine
