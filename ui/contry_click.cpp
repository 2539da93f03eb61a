/*
 * Shows or hides markers by the angle between two directions from the globe's centre: to the
 * camera and to the marker. Awake fills levelList and LateUpdate reads it, so a child added in
 * between is not handled. Without a camera LateUpdate returns early and the markers keep their
 * state.
 */
#include "ui/contry_click.h"

#include <nlohmann/json.hpp>

#include "engine/tween/tween_shortcuts.h"
#include "engine/ui/transform_space.h"
#include "engine/ui/ui_fields.h"

namespace quarle {

void ContryClick::Awake() {
  levelList.clear();
  for (const auto& child : gameObject()->children()) {
    child->SetActive(false);
    levelList.emplace_back(child.get());
  }
}

void ContryClick::Start() {
  if (engine::Transform* c = cam.Get()) engine::DOLocalMove(c, earthStartPos, 1);
}

void ContryClick::LateUpdate() {
  const engine::Transform* c = cam.Get();
  if (c == nullptr) return;
  const engine::Vector3 centre = transform()->position();
  const engine::Vector3 toCamera = c->position() - centre;
  for (const auto& ref : levelList) {
    engine::GameObject* marker = ref.Get();
    // A reference may have gone empty since Awake listed the children.
    if (marker == nullptr) continue;
    if (engine::Angle(toCamera, marker->transform()->position() - centre) >= kVisibleAngle)
      marker->SetActive(false);
    else if (!marker->activeSelf())
      marker->SetActive(true);
  }
}

void ContryClick::ReadFields(const nlohmann::json& f, engine::DocumentReader& reader) {
  if (f.contains("earthStartPos")) earthStartPos = engine::ReadVector3(f["earthStartPos"], earthStartPos);
  if (f.contains("cam")) {
    engine::GameObject* o = reader.Object(f["cam"]);
    // A key naming no object clears the camera, while an absent key keeps it.
    cam = o != nullptr ? o->transform() : nullptr;
  }
}

void ContryClick::RemapReferences(const engine::CloneMap& map) { engine::Remap(cam, map); }

}  // namespace quarle
