#pragma once
// Sits on the UI canvas and fits the 9:16 design to the screen: screens narrower than 9:16
// keep the reference width (and stretch the design vertically by HightScale), wider ones
// keep the reference height. It also measures the display cutout, so that the UI root can
// pad its nodes away from the notch: CutoutsHeight is the tallest cutout seen (at most 100
// pixels, never lowered), CutoutsBottonHeight half of it.
//
// Some devices deliver their screen size and cutouts late, so after its creation the
// component measures again every 0.1 s of game time, 30 times in all.

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/object_ref.h"
#include "engine/ui/aspect_ratio_fitter.h"
#include "engine/ui/canvas_scaler.h"

namespace quarle {

class CanvasAdaptive : public engine::ComponentOf<CanvasAdaptive> {
 public:
  static constexpr int kLateMeasures = 30;
  static constexpr float kLateInterval = 0.1f;

  // The canvas scaler of the same element: its width/height match is set here.
  engine::ObjectRef<engine::CanvasScaler> canvas;
  // The aspect-ratio fitter of the same element (added when missing): mode and ratio.
  engine::ObjectRef<engine::AspectRatioFitter> aspect;
  float HightScale = 1;
  std::int32_t CutoutsHeight = 0;
  std::int32_t CutoutsBottonHeight = 0;

  // Measures the cutouts (padding the UI root's nodes once it exists), then fits the canvas
  // to the screen's aspect.
  void Adaptive();

  void Awake() override;
  // The late measurements.
  void Update() override;

  // Measures done after creation so far.
  int lateMeasures() const { return lateMeasures_; }

 private:
  void UpdateCutouts();

  int lateMeasures_ = 0;
  float nextMeasure_ = 0;
};

}  // namespace quarle
