/*
 * Turns a model by one finger's movement. OnMouseDown sets inmod, and Update acts on it until a
 * frame without touches clears it.
 */
#include "ui/model_scrol.h"

#include <nlohmann/json.hpp>

#include "engine/core/time.h"
#include "engine/ui/transform_space.h"

namespace quarle {

void ModelScrol::Update() {
  const int touches = engine::Input::touchCount();
  if (touches == 0) {
    inmod = false;
    return;
  }
  // A second finger pauses the turning but leaves inmod set, so it resumes when one finger
  // remains.
  if (touches != 1 || !inmod) return;
  const engine::Vector2 d = engine::Input::GetTouch(0).deltaPosition;
  // A movement of 100 pixels turns the model by 15 degrees.
  if (Horizontal) engine::RotateAroundWorldAxis(*transform(), {0, -1, 0}, d.x * kDegreesPerPixel);
  if (Vertical) engine::RotateAroundWorldAxis(*transform(), {1, 0, 0}, d.y * kDegreesPerPixel);
}

void ModelScrol::ReadFields(const nlohmann::json& f, engine::DocumentReader& /*reader*/) {
  speed = f.value("speed", speed);
  Horizontal = f.value("Horizontal", Horizontal);
  Vertical = f.value("Vertical", Vertical);
}

}  // namespace quarle
