#pragma once
// Turns a model with one finger: a press on the model's own collider arms it (inmod), and
// while exactly one finger is down each frame's movement of that finger (dx, dy pixels)
// turns the model by dx * 0.15 degrees about the world's downward axis and dy * 0.15 about
// the world's right axis (each only when that direction is on). Lifting every finger
// disarms it; two fingers change nothing.

#include "engine/core/component.h"
#include "engine/ui/mouse_events.h"

namespace quarle {

class ModelScrol : public engine::ComponentOf<ModelScrol>, public engine::IMouseDownHandler {
 public:
  static constexpr float kDegreesPerPixel = 0.15f;

  ModelScrol() = default;

  float speed = 1;  // for the game code; the turn does not read it
  bool inmod = false;
  bool Horizontal = false;
  bool Vertical = false;

  void OnMouseDown() override { inmod = true; }
  void Update() override;
  void ReadFields(const nlohmann::json& fields, engine::DocumentReader& reader) override;
};

}  // namespace quarle
