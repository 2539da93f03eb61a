#include "assets/sprite_atlas_list.h"

#include <nlohmann/json.hpp>

#include "engine/core/document.h"

namespace quarle {

void SpriteAtlasList::ReadFields(const nlohmann::json& fields, engine::DocumentReader& reader) {
  AtlasList.clear();
  if (!fields.contains("AtlasList")) return;
  for (const nlohmann::json& ref : fields.at("AtlasList")) {
    // The document's asset resolver hands out engine assets.
    auto asset = std::static_pointer_cast<engine::Asset>(reader.Asset(ref));
    AtlasList.push_back(std::dynamic_pointer_cast<engine::SpriteAtlas>(asset));
  }
}

void SpriteAtlasList::Register() { engine::ComponentRegistry::Register<SpriteAtlasList>("SpriteAtlasList"); }

}  // namespace quarle
