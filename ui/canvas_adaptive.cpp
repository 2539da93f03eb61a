/*
 * Fits the canvas to the screen in repeated passes. Awake finds the two components and runs
 * Adaptive once; Update runs it again on a timer until its count is used up. Each pass refreshes
 * the cutout heights first, then sets the scaler's match and the fitter's mode from the aspect.
 */
#include "ui/canvas_adaptive.h"

#include <algorithm>
#include <cmath>

#include "assets/ui_adaptive.h"
#include "assets/ui_mgr.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "shell/mgr.h"
#include "ui/cutout_reader.h"

namespace quarle {

namespace {

constexpr float kDesignAspect = 0.5625f;  // 9:16
constexpr std::int32_t kMaxCutoutHeight = 100;

}  // namespace

void CanvasAdaptive::Awake() {
  canvas = GetComponent<engine::CanvasScaler>();
  aspect = gameObject()->GetOrAddComponent<engine::AspectRatioFitter>();
  Adaptive();
  lateMeasures_ = 0;
  nextMeasure_ = engine::Time::time() + kLateInterval;
}

void CanvasAdaptive::Update() {
  if (lateMeasures_ >= kLateMeasures || engine::Time::time() < nextMeasure_) return;
  ++lateMeasures_;
  // Each wait starts when the previous measure ran, as a coroutine's would.
  nextMeasure_ = engine::Time::time() + kLateInterval;
  Adaptive();
}

void CanvasAdaptive::Adaptive() {
  UpdateCutouts();
  const int width = engine::Screen::width(), height = engine::Screen::height();
  if (height <= 0) return;  // no screen yet: nothing to fit
  const float a = static_cast<float>(width) / static_cast<float>(height);
  engine::CanvasScaler* scaler = canvas.Get();
  engine::AspectRatioFitter* fitter = aspect.Get();
  // On a 1080 x 2400 screen a is 0.45, so HightScale becomes 0.5625 / 0.45 = 1.25.
  if (a < kDesignAspect) {
    if (scaler != nullptr) scaler->SetMatchWidthOrHeight(0);
    HightScale = kDesignAspect / a;
    if (fitter != nullptr) fitter->SetAspectMode(engine::AspectMode::WidthControlsHeight);
  } else {
    if (scaler != nullptr) scaler->SetMatchWidthOrHeight(1);
    HightScale = 1;
    if (fitter != nullptr) fitter->SetAspectMode(engine::AspectMode::HeightControlsWidth);
  }
  if (fitter != nullptr) fitter->SetAspectRatio(a);
}

void CanvasAdaptive::UpdateCutouts() {
  // A height comes from the device: clamped as a float first (a NaN or a huge one would not
  // convert to an integer).
  for (const engine::Rect& r : CutoutReader::GetCutouts()) {
    // std::clamp hands a NaN back unchanged, hence the separate test.
    const float height = std::isnan(r.height) ? 0.0f : std::clamp(r.height, 0.0f, float(kMaxCutoutHeight));
    CutoutsHeight = std::max(CutoutsHeight, static_cast<std::int32_t>(height));
  }
  // The loop adds nothing above the limit itself; this cuts a larger value that was written to the
  // field from outside, such as 150.
  if (CutoutsHeight > kMaxCutoutHeight) CutoutsHeight = kMaxCutoutHeight;
  CutoutsBottonHeight = CutoutsHeight / 2;

  UIMgr* ui = Mgr::UI;
  engine::RectTransform* root = ui != nullptr ? ui->UIRoot.Get() : nullptr;
  // Without a UI root the heights are still stored, and a later pass can do the padding.
  if (root == nullptr) return;
  ui->SetNodePadding();
  for (UIAdaptive* adaptive : root->gameObject()->GetComponentsInChildren<UIAdaptive>()) adaptive->Reset();
}

}  // namespace quarle
