#pragma once
// Turns an object by dragging a UI element: a horizontal drag of dx pixels turns Target by
// -dx * speed degrees about its parent's y axis, a vertical drag of dy by dy * speed about
// its parent's x axis (each only when that direction is on).

#include "engine/core/component.h"
#include "engine/core/object_ref.h"
#include "engine/core/transform.h"
#include "engine/ui/event_handlers.h"

namespace quarle {

class ImageScrol : public engine::ComponentOf<ImageScrol>, public engine::IDragHandler {
 public:
  ImageScrol() = default;

  engine::ObjectRef<engine::Transform> Target;
  float speed = 1;
  bool Horizontal = false;
  bool Vertical = false;

  void OnDrag(engine::PointerEventData& eventData) override;
  void ReadFields(const nlohmann::json& fields, engine::DocumentReader& reader) override;
  void RemapReferences(const engine::CloneMap& map) override;
};

}  // namespace quarle
