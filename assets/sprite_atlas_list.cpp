#include "assets/sprite_atlas_list.h"

#include <nlohmann/json.hpp>

#include "engine/core/document.h"

namespace quarle {
namespace {

nlohmann::json AtlasRef(nlohmann::json ref) {
  if (ref.is_object()) ref["type"] = "SpriteAtlas";
  return ref;
}

}  // namespace

void SpriteAtlasList::ReadFields(const nlohmann::json& fields, engine::DocumentReader& reader) {
  AtlasList.clear();
  if (!fields.contains("AtlasList")) return;
  for (const nlohmann::json& ref : fields.at("AtlasList")) {
    // The type picks the atlas among same-named assets (its texture is usually named like it).
    auto asset = reader.Asset(AtlasRef(ref));
    AtlasList.push_back(std::dynamic_pointer_cast<engine::SpriteAtlas>(asset));
  }
}

void SpriteAtlasList::Register() { engine::ComponentRegistry::Register<SpriteAtlasList>("SpriteAtlasList"); }

}  // namespace quarle
