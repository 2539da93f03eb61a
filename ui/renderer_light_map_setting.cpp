/*
 * Carries lightmap values between the fields and the renderer on the same element. ReadFields has
 * to run before Awake, whose LoadSettings hands the fields to the renderer; values read later need
 * another LoadSettings.
 */
#include "ui/renderer_light_map_setting.h"

#include <nlohmann/json.hpp>

#include "engine/ui/renderer.h"
#include "engine/ui/ui_fields.h"

namespace quarle {

bool RendererLightMapSetting::IsLightMapGo(const engine::GameObject* go) {
  return go != nullptr && go->GetComponent<engine::Renderer>() != nullptr;
}

void RendererLightMapSetting::SaveSettings() {
  // The renderer is looked up at each call and not kept, so one added or replaced in between is
  // used.
  const engine::Renderer* renderer = GetComponent<engine::Renderer>();
  if (renderer == nullptr) return;
  lightmapIndex = renderer->lightmapIndex;
  lightmapScaleOffset = renderer->lightmapScaleOffset;
}

void RendererLightMapSetting::LoadSettings() {
  engine::Renderer* renderer = GetComponent<engine::Renderer>();
  if (renderer == nullptr) return;
  renderer->lightmapIndex = lightmapIndex;
  renderer->lightmapScaleOffset = lightmapScaleOffset;
}

// A missing key leaves its field unchanged.
void RendererLightMapSetting::ReadFields(const nlohmann::json& fields, engine::DocumentReader&) {
  lightmapIndex = fields.value("lightmapIndex", lightmapIndex);
  if (fields.contains("lightmapScaleOffset"))
    lightmapScaleOffset = engine::ReadVector4(fields["lightmapScaleOffset"], lightmapScaleOffset);
}

}  // namespace quarle
