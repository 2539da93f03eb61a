#pragma once
// Keeps the baked lightmaps of a scene (colour and directional textures, and the lightmap
// mode), so that loading the scene's objects from a bundle installs its lighting again: the
// values are saved while the scene is edited and loaded when the component is created.

#include <memory>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/ui/lightmap_settings.h"

namespace quarle {

class SceneLightMapSetting : public engine::ComponentOf<SceneLightMapSetting> {
 public:
  std::vector<std::shared_ptr<engine::Texture2D>> lightmapFar;   // colour
  std::vector<std::shared_ptr<engine::Texture2D>> lightmapNear;  // direction
  engine::LightmapsMode mode = engine::LightmapsMode::NonDirectional;

  // Takes the scene's lightmaps and mode, then saves every RendererLightMapSetting of the
  // scene (on active objects).
  void SaveSettings();
  // Installs the mode and, when there are textures, one lightmap per index of the longer
  // list (a shorter list leaves its texture of that lightmap empty).
  void LoadSettings();

  void Awake() override { LoadSettings(); }
  // {"mode": "CombinedDirectional", "lightmapFar": [asset refs], "lightmapNear": [...]}
  void ReadFields(const nlohmann::json& fields, engine::DocumentReader& reader) override;
};

}  // namespace quarle
