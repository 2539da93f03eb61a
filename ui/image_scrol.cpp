/*
 * Rotates a target object from the drag events of a UI element. The target comes from the document
 * and is passed through the clone map when references are remapped; without one, dragging does
 * nothing.
 */
#include "ui/image_scrol.h"

#include <nlohmann/json.hpp>

#include "engine/ui/ui_fields.h"

namespace quarle {

void ImageScrol::OnDrag(engine::PointerEventData& eventData) {
  engine::Transform* t = Target.Get();
  if (t == nullptr) return;
  // Pre-multiplied: the turn is made about the parent's axes, not the object's own.
  if (Horizontal)
    t->SetLocalRotation(engine::Quaternion::AngleAxis(-eventData.delta.x * speed, {0, 1, 0}) *
                        t->localRotation());
  // Starts from the rotation the horizontal step has just written, so a diagonal drag applies
  // both. With speed 0.5, a delta of (10, 4) turns -5 degrees about y, then 2 about x.
  if (Vertical)
    t->SetLocalRotation(engine::Quaternion::AngleAxis(eventData.delta.y * speed, {1, 0, 0}) *
                        t->localRotation());
}

void ImageScrol::ReadFields(const nlohmann::json& f, engine::DocumentReader& reader) {
  if (f.contains("Target")) {
    engine::GameObject* o = reader.Object(f["Target"]);
    // A reference that resolves to nothing clears Target, whereas a missing key leaves it alone.
    Target = o != nullptr ? o->transform() : nullptr;
  }
  speed = f.value("speed", speed);
  Horizontal = f.value("Horizontal", Horizontal);
  Vertical = f.value("Vertical", Vertical);
}

void ImageScrol::RemapReferences(const engine::CloneMap& map) { engine::Remap(Target, map); }

}  // namespace quarle
