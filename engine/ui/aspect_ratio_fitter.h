#pragma once
// Keeps a rectangle at a fixed width-to-height ratio: one side follows the other, or the
// rectangle fits inside (or covers) its parent. The rectangle of a root screen-space canvas
// belongs to the canvas, so a fitter there changes nothing.

#include "engine/core/component.h"

namespace quarle::engine {

enum class AspectMode { None, WidthControlsHeight, HeightControlsWidth, FitInParent, EnvelopeParent };

class AspectRatioFitter : public ComponentOf<AspectRatioFitter> {
 public:
  AspectRatioFitter() = default;

  AspectMode aspectMode() const { return aspectMode_; }
  void SetAspectMode(AspectMode mode);
  // Width / height, kept within 0.001..1000.
  float aspectRatio() const { return aspectRatio_; }
  void SetAspectRatio(float ratio);

  // Applies the ratio now (also done when enabled and every frame).
  void UpdateRect();

  void OnEnable() override { UpdateRect(); }
  void Update() override { UpdateRect(); }
  void ReadFields(const nlohmann::json& fields, DocumentReader& reader) override;

 private:
  AspectMode aspectMode_ = AspectMode::None;
  float aspectRatio_ = 1;
};

}  // namespace quarle::engine
