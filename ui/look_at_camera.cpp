/*
 * Turns its own transform towards target on each Update, and leaves it alone while target is
 * empty. With IsLootAtMain set, Awake overwrites target with the main camera.
 */
#include "ui/look_at_camera.h"

#include <nlohmann/json.hpp>

#include "engine/ui/camera.h"
#include "engine/ui/transform_space.h"
#include "engine/ui/ui_fields.h"

namespace quarle {

void LookAtCamera::Awake() {
  if (!IsLootAtMain) return;
  const engine::Camera* main = engine::Camera::main();
  // The lookup happens this once, so a later change of main camera is not followed.
  target = main != nullptr ? main->transform() : nullptr;
}

void LookAtCamera::Update() {
  if (const engine::Transform* t = target.Get()) engine::LookAt(*transform(), t->position());
}

void LookAtCamera::ReadFields(const nlohmann::json& f, engine::DocumentReader& reader) {
  // A missing key keeps target; a key whose object is not found clears it.
  if (f.contains("target")) {
    engine::GameObject* o = reader.Object(f["target"]);
    target = o != nullptr ? o->transform() : nullptr;
  }
  IsLootAtMain = f.value("IsLootAtMain", IsLootAtMain);
}

void LookAtCamera::RemapReferences(const engine::CloneMap& map) { engine::Remap(target, map); }

}  // namespace quarle
