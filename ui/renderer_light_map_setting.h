#pragma once
// Keeps the baked lightmap values of the renderer on the same element (which lightmap and
// which area of it), so that a copy made from a template is lit as the scene it was baked
// in: the values are saved while the scene is edited and loaded when the element is created.

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/ui/vector4.h"

namespace quarle {

class RendererLightMapSetting : public engine::ComponentOf<RendererLightMapSetting> {
 public:
  std::int32_t lightmapIndex = 0;
  engine::Vector4 lightmapScaleOffset;

  // True when `go` exists and has a renderer.
  static bool IsLightMapGo(const engine::GameObject* go);

  // Copies the renderer's lightmap index and scale-offset; nothing without a renderer.
  void SaveSettings();
  // Gives the renderer the saved values; nothing without a renderer.
  void LoadSettings();

  void Awake() override { LoadSettings(); }
  void ReadFields(const nlohmann::json& fields, engine::DocumentReader& reader) override;
};

}  // namespace quarle
