#pragma once
// Draws the effects under a UI element (particles, meshes) above that UI: every renderer
// under the element, its own included, takes sorting order Order, which by default follows
// the nearest canvas above it (its order + 1) when the component starts. SetOrder fixes the
// order instead, for good.

#include <cstdint>

#include "engine/core/component.h"

namespace quarle {

class UIEffectSort : public engine::ComponentOf<UIEffectSort> {
 public:
  UIEffectSort() = default;

  bool IsAutoOrder = true;
  std::int32_t Order = 0;

  void SetOrder(std::int32_t order);

  void Start() override { Sort(); }
  void ReadFields(const nlohmann::json& fields, engine::DocumentReader& reader) override;

 private:
  void Sort();
};

}  // namespace quarle
