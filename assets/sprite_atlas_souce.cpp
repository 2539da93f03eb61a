/*
 * Resolves one serialized atlas reference through the document reader into a shared pointer.
 */
#include "assets/sprite_atlas_souce.h"

#include <nlohmann/json.hpp>

#include "assets/atlas_ref.h"
#include "engine/core/document.h"

namespace quarle {

void SpriteAtlasSouce::ReadFields(const nlohmann::json& fields, engine::DocumentReader& reader) {
  // Without the field the current atlas stays; an asset of another type would replace it with
  // null.
  if (!fields.contains("Souce")) return;
  auto asset = reader.Asset(AtlasRef(fields.at("Souce")));
  Souce = std::dynamic_pointer_cast<engine::SpriteAtlas>(asset);
}

void SpriteAtlasSouce::Register() {
  engine::ComponentRegistry::Register<SpriteAtlasSouce>("SpriteAtlasSouce");
}

}  // namespace quarle
