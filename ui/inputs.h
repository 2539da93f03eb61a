#pragma once
// Holds the text input field of its UI element for the game code (found when the component
// starts). As a click and exit handler that does nothing, it keeps those events of the
// element from reaching a handler above it.

#include "engine/core/component.h"
#include "engine/core/object_ref.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/input_field.h"

namespace quarle {

class Inputs : public engine::ComponentOf<Inputs>,
               public engine::IPointerClickHandler,
               public engine::IPointerExitHandler {
 public:
  Inputs() = default;

  engine::ObjectRef<engine::InputField> input;

  void Start() override { input = GetComponent<engine::InputField>(); }
  void OnPointerClick(engine::PointerEventData& /*eventData*/) override {}
  void OnPointerExit(engine::PointerEventData& /*eventData*/) override {}
};

}  // namespace quarle
