/*
 * Filters left clicks and forwards them to Press, which checks activity and interactability
 * itself.
 */
#include "engine/ui/button.h"

namespace quarle::engine {

void Button::Press() {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData& eventData) {
  if (eventData.button != InputButton::Left) return;
  Press();
}

}  // namespace quarle::engine
