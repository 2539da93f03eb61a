#pragma once
// Sets the scale factor of the root canvas on the same object, so that a layout designed
// for one resolution fits screens of other sizes. With ScaleWithScreenSize and
// MatchWidthOrHeight the factor blends the width ratio and the height ratio on a log2
// scale:  factor = 2 ^ lerp(log2(screenW / refW), log2(screenH / refH), match),
// so match 0 keeps the reference width across the screen, 1 the reference height, and
// 0.5 splits the difference evenly whatever the aspect.

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace quarle::engine {

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize, ConstantPhysicalSize };
enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

class CanvasScaler : public ComponentOf<CanvasScaler> {
 public:
  CanvasScaler() = default;

  ScaleMode uiScaleMode() const { return uiScaleMode_; }
  void SetUiScaleMode(ScaleMode mode) {
    uiScaleMode_ = mode;
    Changed();
  }
  // ConstantPixelSize: the factor itself.
  float scaleFactor() const { return scaleFactor_; }
  void SetScaleFactor(float f) {
    scaleFactor_ = f;
    Changed();
  }
  Vector2 referenceResolution() const { return referenceResolution_; }
  void SetReferenceResolution(Vector2 r) {
    referenceResolution_ = r;
    Changed();
  }
  ScreenMatchMode screenMatchMode() const { return screenMatchMode_; }
  void SetScreenMatchMode(ScreenMatchMode m) {
    screenMatchMode_ = m;
    Changed();
  }
  // Clamped to 0..1.
  float matchWidthOrHeight() const { return matchWidthOrHeight_; }
  void SetMatchWidthOrHeight(float match);
  // ConstantPhysicalSize: the player has no display density, so the fallback density
  // stands for it: factor = fallbackScreenDPI / defaultSpriteDPI.
  float fallbackScreenDPI = 96;
  float defaultSpriteDPI = 96;

  // The factor for a screen of `screen` pixels.
  static float ScaleWithScreenSizeFactor(Vector2 screen, Vector2 reference, ScreenMatchMode mode,
                                         float match);
  float ComputeScaleFactor(Vector2 screen) const;
  // Applies the factor to the canvas now (also done when enabled and every frame).
  void Handle();

  void OnEnable() override { Handle(); }
  void OnDisable() override;
  void Update() override { Handle(); }
  void ReadFields(const nlohmann::json& fields, DocumentReader& reader) override;

 private:
  void Changed();

  ScaleMode uiScaleMode_ = ScaleMode::ConstantPixelSize;
  float scaleFactor_ = 1;
  Vector2 referenceResolution_{800, 600};
  ScreenMatchMode screenMatchMode_ = ScreenMatchMode::MatchWidthOrHeight;
  float matchWidthOrHeight_ = 0;
};

}  // namespace quarle::engine
