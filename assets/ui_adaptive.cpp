/*
 * Awake records the placement and runs the first Reset, which reads the cutout heights through
 * Mgr::UI. Reset uses the AdaptiveType set at that moment, so ReadFields has to come before Awake
 * to affect the first one. Later height changes show only when Reset is called again.
 */
#include "assets/ui_adaptive.h"

#include <nlohmann/json.hpp>

#include "assets/ui_mgr.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/ui_fields.h"
#include "shell/mgr.h"

namespace quarle {

using engine::Vector2;

void UIAdaptive::Awake() {
  // A plain transform casts to null, and Reset then returns without touching anything.
  rectTransform = dynamic_cast<engine::RectTransform*>(transform());
  if (engine::RectTransform* rect = rectTransform.Get()) {
    anchoredPosition = rect->anchoredPosition();
    offsetMax = rect->offsetMax();
    offsetMin = rect->offsetMin();
  }
  Reset();
}

void UIAdaptive::Reset() {
  engine::RectTransform* rect = rectTransform.Get();
  if (rect == nullptr) return;
  std::int32_t top = 0, bottom = 0;
  // Without the UI manager and its canvas adaptation there are no heights to apply.
  if (Mgr::UI == nullptr || !Mgr::UI->CutoutHeights(top, bottom)) return;
  // Stored before the switch, so type None updates it too.
  lastCutoutsHeight = top;
  const Vector2 up{0, 1};
  switch (AdaptiveType) {
    case EAdaptiveType::FullBackground:
      // Ignores the recorded placement: top 80 and bottom 30 give offsets of 80 and -30.
      rect->SetOffsetMax({0, static_cast<float>(top)});
      rect->SetOffsetMin({0, static_cast<float>(-bottom)});
      break;
    case EAdaptiveType::Top:
      rect->SetAnchoredPosition(anchoredPosition + up * static_cast<float>(top));
      break;
    case EAdaptiveType::Botton:
      rect->SetOffsetMax(offsetMax);
      rect->SetOffsetMin(offsetMin - up * static_cast<float>(bottom));
      break;
    case EAdaptiveType::Center:
      // Top 80 and bottom 30 move the element up by 25; equal insets leave it at its recorded
      // position.
      rect->SetAnchoredPosition(anchoredPosition + up * static_cast<float>(top - bottom) * 0.5f);
      break;
    case EAdaptiveType::Top100: {
      // Only screens at least as wide as 9:16 have the room above for the extra 100.
      const float aspect =
          static_cast<float>(engine::Screen::width()) / static_cast<float>(engine::Screen::height());
      // 1080x1920 is exactly 0.5625 and gets the extra 100; 1080x2340, about 0.46, gets only top.
      const std::int32_t shift = aspect >= 0.5625f ? top + 100 : top;
      rect->SetAnchoredPosition(anchoredPosition + up * static_cast<float>(shift));
      break;
    }
    case EAdaptiveType::None:
    default:
      break;
  }
}

void UIAdaptive::ReadFields(const nlohmann::json& fields, engine::DocumentReader&) {
  AdaptiveType = engine::ReadEnum(
      fields, "AdaptiveType", {"None", "FullBackground", "Top", "Botton", "Center", "Top100"}, AdaptiveType);
}

}  // namespace quarle
