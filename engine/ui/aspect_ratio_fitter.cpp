/*
 * Sizes a rectangle to a width-to-height ratio, either from one of its own sides or from its
 * parent's size. The setters store their value and refit at once if the component is active and
 * enabled; ReadFields only stores.
 */
#include "engine/ui/aspect_ratio_fitter.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_fields.h"

namespace quarle::engine {

void AspectRatioFitter::SetAspectMode(AspectMode mode) {
  aspectMode_ = mode;
  if (isActiveAndEnabled()) UpdateRect();
}

void AspectRatioFitter::SetAspectRatio(float ratio) {
  // The lower bound keeps the divisions by the ratio in UpdateRect away from zero.
  aspectRatio_ = std::clamp(ratio, 0.001f, 1000.0f);
  if (isActiveAndEnabled()) UpdateRect();
}

void AspectRatioFitter::UpdateRect() {
  RectTransform* rt = gameObject()->rectTransform();
  if (rt == nullptr || aspectMode_ == AspectMode::None) return;
  // An enabled root canvas outside world space keeps its rectangle untouched.
  if (const Canvas* canvas = GetComponent<Canvas>(); canvas != nullptr && canvas->enabled() &&
                                                     canvas->isRootCanvas() &&
                                                     canvas->renderMode() != RenderMode::WorldSpace)
    return;
  switch (aspectMode_) {
    case AspectMode::WidthControlsHeight:
      // Axis 1 is the height and axis 0 the width.
      rt->SetSizeWithCurrentAnchors(1, rt->rect().width / aspectRatio_);
      return;
    case AspectMode::HeightControlsWidth:
      rt->SetSizeWithCurrentAnchors(0, rt->rect().height * aspectRatio_);
      return;
    case AspectMode::FitInParent:
    case AspectMode::EnvelopeParent: {
      const Transform* parent = rt->parent();
      const auto* prt = parent != nullptr ? dynamic_cast<const RectTransform*>(parent) : nullptr;
      if (prt == nullptr) return;
      const Vector2 ps = prt->rect().size();
      // Starts from the parent's full width. For a 1600x900 parent and ratio 1 this is 1600x1600,
      // too tall, so fitting switches to 900x900 while enveloping keeps it.
      Vector2 size{ps.x, ps.x / aspectRatio_};
      const bool tooTall = size.y > ps.y;
      // Fitting takes the smaller of the two candidate sizes, enveloping the larger.
      if (tooTall == (aspectMode_ == AspectMode::FitInParent)) size = {ps.y * aspectRatio_, ps.y};
      rt->SetAnchorMin({0, 0});
      rt->SetAnchorMax({1, 1});
      rt->SetAnchoredPosition({0, 0});
      // With the anchors stretched over the parent, sizeDelta is the difference from the parent's
      // size: 900x900 in 1600x900 gives (-700, 0).
      rt->SetSizeDelta(size - ps);
      return;
    }
    case AspectMode::None:
      return;
  }
}

void AspectRatioFitter::ReadFields(const nlohmann::json& f, DocumentReader& /*reader*/) {
  aspectMode_ = ReadEnum(
      f, "aspectMode",
      {"None", "WidthControlsHeight", "HeightControlsWidth", "FitInParent", "EnvelopeParent"}, aspectMode_);
  aspectRatio_ = std::clamp(f.value("aspectRatio", aspectRatio_), 0.001f, 1000.0f);
}

}  // namespace quarle::engine
