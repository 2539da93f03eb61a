/*
 * Tracks press, hover and selection of a control from the events it receives. A left press sets
 * the pressed flag and asks the event system to select the object; the selection flag itself
 * changes in OnSelect and OnDeselect.
 */
#include "engine/ui/selectable.h"

#include <nlohmann/json.hpp>

#include "engine/ui/event_system.h"
#include "engine/ui/ui_fields.h"

namespace quarle::engine {

// Pointer and selection state is not copied, so a clone starts idle.
Selectable::Selectable(const Selectable& other)
    : ComponentOf(other), interactable_(other.interactable_), targetGraphic_(other.targetGraphic_) {}

void Selectable::Awake() {
  // A graphic already set, for instance by ReadFields, is kept.
  if (!targetGraphic_) targetGraphic_ = GetComponent<Graphic>();
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
  if (eventData.button != InputButton::Left || !IsInteractable()) return;
  isPointerDown_ = true;
  if (eventData.eventSystem != nullptr) eventData.eventSystem->SetSelectedGameObject(gameObject());
}

void Selectable::OnPointerUp(PointerEventData& eventData) {
  // Does not ask whether the control takes input, so one switched off while held is still
  // released.
  if (eventData.button == InputButton::Left) isPointerDown_ = false;
}

void Selectable::OnPointerEnter(PointerEventData& /*eventData*/) { isPointerInside_ = true; }
void Selectable::OnPointerExit(PointerEventData& /*eventData*/) { isPointerInside_ = false; }
void Selectable::OnSelect(BaseEventData& /*eventData*/) { hasSelection_ = true; }
void Selectable::OnDeselect(BaseEventData& /*eventData*/) { hasSelection_ = false; }

void Selectable::OnDisable() {
  // Cleared here so that a control enabled again does not start out pressed, hovered or selected.
  isPointerDown_ = false;
  isPointerInside_ = false;
  hasSelection_ = false;
}

void Selectable::ReadFields(const nlohmann::json& f, DocumentReader& reader) {
  interactable_ = f.value("interactable", interactable_);
  if (f.contains("targetGraphic")) targetGraphic_ = reader.Component<Graphic>(f["targetGraphic"]);
}

void Selectable::RemapReferences(const CloneMap& map) { Remap(targetGraphic_, map); }

}  // namespace quarle::engine
