#include "assets/sprite_atlas_souce.h"

#include <nlohmann/json.hpp>

#include "engine/core/document.h"

namespace quarle {

void SpriteAtlasSouce::ReadFields(const nlohmann::json& fields, engine::DocumentReader& reader) {
  if (!fields.contains("Souce")) return;
  // The document's asset resolver hands out engine assets.
  auto asset = std::static_pointer_cast<engine::Asset>(reader.Asset(fields.at("Souce")));
  Souce = std::dynamic_pointer_cast<engine::SpriteAtlas>(asset);
}

void SpriteAtlasSouce::Register() { engine::ComponentRegistry::Register<SpriteAtlasSouce>("SpriteAtlasSouce"); }

}  // namespace quarle
