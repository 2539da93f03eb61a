/*
 * Holds the state shared by pointer-operated controls and exposes it read-only, apart from the
 * input switch and the target graphic. The event handlers are virtual, so a derived control can
 * add its own reaction and call the base version to keep the flags right.
 */
#pragma once
// Base of the UI controls a pointer operates (buttons, sliders): whether the control takes
// input, the graphic that shows it, and its pointer state. Pressing a control selects it.

#include "engine/core/component.h"
#include "engine/core/object_ref.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/graphic.h"

namespace quarle::engine {

class Selectable : public ComponentOf<Selectable>,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
 public:
  Selectable() = default;
  // Written out because the flags must start false in a copy.
  Selectable(const Selectable& other);

  bool interactable() const { return interactable_; }
  // Affects later presses; a press already under way keeps its flag until release or disabling.
  void SetInteractable(bool value) { interactable_ = value; }
  bool IsInteractable() const { return interactable_; }
  Graphic* targetGraphic() const { return targetGraphic_.Get(); }
  void SetTargetGraphic(Graphic* g) { targetGraphic_ = g; }

  bool isPointerInside() const { return isPointerInside_; }
  bool isPointerDown() const { return isPointerDown_; }
  bool hasSelection() const { return hasSelection_; }

  void OnPointerDown(PointerEventData& eventData) override;
  void OnPointerUp(PointerEventData& eventData) override;
  void OnPointerEnter(PointerEventData& eventData) override;
  void OnPointerExit(PointerEventData& eventData) override;
  void OnSelect(BaseEventData& eventData) override;
  void OnDeselect(BaseEventData& eventData) override;

  void Awake() override;
  void OnDisable() override;
  void ReadFields(const nlohmann::json& fields, DocumentReader& reader) override;
  void RemapReferences(const CloneMap& map) override;

 private:
  bool interactable_ = true;
  // Names the source's graphic after copying, until RemapReferences runs.
  ObjectRef<Graphic> targetGraphic_;
  bool isPointerInside_ = false;
  // Set by a left press while interactable, cleared by a left release or by disabling.
  bool isPointerDown_ = false;
  bool hasSelection_ = false;
};

}  // namespace quarle::engine
