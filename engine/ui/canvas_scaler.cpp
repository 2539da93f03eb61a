/*
 * Works out a scale factor from the canvas's pixel size and hands it to the canvas on the same
 * object. Setters go through Changed, which applies the factor at once if the scaler is active;
 * fields read from a document or written directly take effect at the next Handle, on enable or in
 * the next frame.
 */
#include "engine/ui/canvas_scaler.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/ui/canvas.h"
#include "engine/ui/ui_fields.h"

namespace quarle::engine {

void CanvasScaler::SetMatchWidthOrHeight(float match) {
  matchWidthOrHeight_ = std::clamp(match, 0.0f, 1.0f);
  Changed();
}

void CanvasScaler::Changed() {
  if (isActiveAndEnabled()) Handle();
}

float CanvasScaler::ScaleWithScreenSizeFactor(Vector2 screen, Vector2 reference, ScreenMatchMode mode,
                                              float match) {
  // An empty screen or reference would lead to a division by zero or the logarithm of zero.
  if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0) return 1;
  const float rw = screen.x / reference.x;
  const float rh = screen.y / reference.y;
  // For 1600x600 against 800x600 the ratios are 2 and 1: Expand gives 1, so the whole reference
  // area fits, Shrink gives 2, and a match of 0.5 gives 2^0.5 = 1.41.
  switch (mode) {
    case ScreenMatchMode::Expand:
      return std::min(rw, rh);
    case ScreenMatchMode::Shrink:
      return std::max(rw, rh);
    case ScreenMatchMode::MatchWidthOrHeight:
      break;
  }
  const float blended = std::lerp(std::log2(rw), std::log2(rh), std::clamp(match, 0.0f, 1.0f));
  return std::pow(2.0f, blended);
}

float CanvasScaler::ComputeScaleFactor(Vector2 screen) const {
  switch (uiScaleMode_) {
    case ScaleMode::ScaleWithScreenSize:
      return ScaleWithScreenSizeFactor(screen, referenceResolution_, screenMatchMode_, matchWidthOrHeight_);
    case ScaleMode::ConstantPhysicalSize:
      return defaultSpriteDPI > 0 ? fallbackScreenDPI / defaultSpriteDPI : 1.0f;
    case ScaleMode::ConstantPixelSize:
      break;
  }
  return scaleFactor_;
}

void CanvasScaler::Handle() {
  Canvas* canvas = GetComponent<Canvas>();
  if (canvas == nullptr || !canvas->isRootCanvas() || canvas->renderMode() == RenderMode::WorldSpace) return;
  const Rect view = canvas->pixelRect();
  const float factor = ComputeScaleFactor({view.width, view.height});
  if (factor != canvas->scaleFactor()) canvas->SetScaleFactor(factor);
}

void CanvasScaler::OnDisable() {
  // The canvas stores the factor, so without this it would keep the scaler's last one.
  if (Canvas* canvas = GetComponent<Canvas>()) canvas->SetScaleFactor(1);
}

void CanvasScaler::ReadFields(const nlohmann::json& f, DocumentReader& /*reader*/) {
  uiScaleMode_ = ReadEnum(f, "uiScaleMode",
                          {"ConstantPixelSize", "ScaleWithScreenSize", "ConstantPhysicalSize"}, uiScaleMode_);
  scaleFactor_ = f.value("scaleFactor", scaleFactor_);
  if (f.contains("referenceResolution"))
    referenceResolution_ = ReadVector2(f["referenceResolution"], referenceResolution_);
  screenMatchMode_ =
      ReadEnum(f, "screenMatchMode", {"MatchWidthOrHeight", "Expand", "Shrink"}, screenMatchMode_);
  // Clamped here because reading bypasses the setter.
  matchWidthOrHeight_ = std::clamp(f.value("matchWidthOrHeight", matchWidthOrHeight_), 0.0f, 1.0f);
  fallbackScreenDPI = f.value("fallbackScreenDPI", fallbackScreenDPI);
  defaultSpriteDPI = f.value("defaultSpriteDPI", defaultSpriteDPI);
}

}  // namespace quarle::engine
