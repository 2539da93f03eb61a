/*
 * Resolves the serialized atlas references through the document reader, in document order; a
 * repeated read replaces the list.
 */
#include "assets/sprite_atlas_list.h"

#include <nlohmann/json.hpp>

#include "assets/atlas_ref.h"
#include "engine/core/document.h"

namespace quarle {

void SpriteAtlasList::ReadFields(const nlohmann::json& fields, engine::DocumentReader& reader) {
  AtlasList.clear();
  if (!fields.contains("AtlasList")) return;
  for (const nlohmann::json& ref : fields.at("AtlasList")) {
    auto asset = reader.Asset(AtlasRef(ref));
    // An asset of another type becomes null but keeps its slot, so positions still match the
    // document.
    AtlasList.push_back(std::dynamic_pointer_cast<engine::SpriteAtlas>(asset));
  }
}

void SpriteAtlasList::Register() { engine::ComponentRegistry::Register<SpriteAtlasList>("SpriteAtlasList"); }

}  // namespace quarle
