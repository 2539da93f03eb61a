/*
 * Copies the engine's global lightmap state into two texture lists and builds it back from them.
 * Saving fills both lists in one pass, so an index stands for the same lightmap in each, and
 * loading pairs them by index again. ReadFields fills the same lists and the mode, so it has to
 * run before Awake for the values read to be installed.
 */
#include "ui/scene_light_map_setting.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/core/player.h"
#include "engine/ui/ui_fields.h"
#include "ui/renderer_light_map_setting.h"

namespace quarle {

void SceneLightMapSetting::SaveSettings() {
  mode = engine::LightmapSettings::lightmapsMode();
  const std::vector<engine::LightmapData>& lightmaps = engine::LightmapSettings::lightmaps();
  lightmapFar.clear();
  lightmapNear.clear();
  for (const engine::LightmapData& data : lightmaps) {
    lightmapFar.push_back(data.lightmapColor);
    lightmapNear.push_back(data.lightmapDir);
  }
  engine::Player* player = engine::Player::Current();
  // The lightmaps are captured by now; without a current player only the renderers' own settings
  // go unsaved.
  if (player == nullptr) return;
  for (const auto& root : player->scene().roots())
    for (RendererLightMapSetting* setting : root->GetComponentsInChildren<RendererLightMapSetting>())
      setting->SaveSettings();
}

void SceneLightMapSetting::LoadSettings() {
  engine::LightmapSettings::SetLightmapsMode(mode);
  const std::size_t n = std::max(lightmapFar.size(), lightmapNear.size());
  // Without textures the mode has changed, but the lightmaps installed earlier stay.
  if (n == 0) return;
  std::vector<engine::LightmapData> lightmaps(n);
  for (std::size_t i = 0; i < n; ++i) {
    if (i < lightmapFar.size()) lightmaps[i].lightmapColor = lightmapFar[i];
    if (i < lightmapNear.size()) lightmaps[i].lightmapDir = lightmapNear[i];
  }
  engine::LightmapSettings::SetLightmaps(std::move(lightmaps));
}

void SceneLightMapSetting::ReadFields(const nlohmann::json& fields, engine::DocumentReader& reader) {
  mode = engine::ReadEnum(fields, "mode", {"NonDirectional", "CombinedDirectional"}, mode);
  const auto readTextures = [&](const char* key, std::vector<std::shared_ptr<engine::Texture2D>>& out) {
    if (!fields.contains(key)) return;
    // A key that is present replaces the list, so an empty array empties it.
    out.clear();
    for (const nlohmann::json& ref : fields[key])
      out.push_back(engine::ReadAsset<engine::Texture2D>(reader, ref));
  };
  readTextures("lightmapFar", lightmapFar);
  readTextures("lightmapNear", lightmapNear);
}

}  // namespace quarle
