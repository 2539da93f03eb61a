/*
 * Holds one sorting order and writes it to the renderers when Sort runs, so a renderer added later
 * keeps its own until the next Sort.
 */
#include "ui/ui_effect_sort.h"

#include <nlohmann/json.hpp>

#include "engine/ui/canvas.h"
#include "engine/ui/renderer.h"

namespace quarle {

void UIEffectSort::SetOrder(std::int32_t order) {
  // Cleared before Sort, which could otherwise overwrite the given order with the canvas's.
  IsAutoOrder = false;
  Order = order;
  Sort();
}

void UIEffectSort::Sort() {
  if (IsAutoOrder) {
    // The walk starts at the object itself; with no canvas found, Order keeps its value.
    for (const engine::GameObject* o = gameObject(); o != nullptr; o = o->parent()) {
      if (const auto* canvas = o->GetComponent<engine::Canvas>()) {
        Order = canvas->sortingOrder() + 1;
        break;
      }
    }
  }
  for (engine::Renderer* r : gameObject()->GetComponentsInChildren<engine::Renderer>())
    r->sortingOrder = Order;
}

void UIEffectSort::ReadFields(const nlohmann::json& f, engine::DocumentReader& /*reader*/) {
  IsAutoOrder = f.value("IsAutoOrder", IsAutoOrder);
  Order = f.value("Order", Order);
}

}  // namespace quarle
