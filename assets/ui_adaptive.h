#pragma once
// Keeps one UI element clear of the display cutout: shifts it or stretches it by the cutout
// heights that the canvas adaptation measured (Mgr::UI->canvasAdaptive), according to its
// type. The element's placement is recorded once, when the component is created, and every
// Reset works from that record, so repeated resets never add up.

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object_ref.h"
#include "engine/core/rect_transform.h"

namespace quarle {

enum class EAdaptiveType : std::int32_t {
  None = 0,
  FullBackground = 1,  // stretched out over the top and bottom insets
  Top = 2,             // moved up by the top inset
  Botton = 3,          // bottom edge raised by the bottom inset
  Center = 4,          // moved up by half the difference of the two insets
  Top100 = 5,          // as Top, plus 100 on screens at least as wide as 9:16
};

class UIAdaptive : public engine::ComponentOf<UIAdaptive> {
 public:
  EAdaptiveType AdaptiveType = EAdaptiveType::None;
  // The element's own rectangle; empty when the element is not a UI element.
  engine::ObjectRef<engine::RectTransform> rectTransform;
  // The placement when the component was created.
  engine::Vector2 anchoredPosition;
  engine::Vector2 offsetMax;
  engine::Vector2 offsetMin;
  // The top inset at the last Reset.
  std::int32_t lastCutoutsHeight = 0;

  // Records the placement, then Reset.
  void Awake() override;
  // Applies the current cutout heights to the recorded placement.
  void Reset();

  void ReadFields(const nlohmann::json& fields, engine::DocumentReader& reader) override;
};

}  // namespace quarle
