#include "assets/sprite_atlas_souce.h"

#include <nlohmann/json.hpp>

#include "engine/core/document.h"

namespace quarle {
namespace {

nlohmann::json AtlasRef(nlohmann::json ref) {
  if (ref.is_object()) ref["type"] = "SpriteAtlas";
  return ref;
}

}  // namespace

void SpriteAtlasSouce::ReadFields(const nlohmann::json& fields, engine::DocumentReader& reader) {
  if (!fields.contains("Souce")) return;
  // The type picks the atlas among same-named assets (its texture is usually named like it).
  auto asset = reader.Asset(AtlasRef(fields.at("Souce")));
  Souce = std::dynamic_pointer_cast<engine::SpriteAtlas>(asset);
}

void SpriteAtlasSouce::Register() { engine::ComponentRegistry::Register<SpriteAtlasSouce>("SpriteAtlasSouce"); }

}  // namespace quarle
