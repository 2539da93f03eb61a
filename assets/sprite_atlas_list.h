#pragma once
// Holds references to sprite atlases set in the editor (the game code reads and writes them),
// so that they stay loaded while the object lives. It does nothing by itself.

#include <memory>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/component.h"

namespace quarle {

class SpriteAtlasList : public engine::ComponentOf<SpriteAtlasList> {
 public:
  std::vector<std::shared_ptr<engine::SpriteAtlas>> AtlasList;

  // {"AtlasList": [{"asset": ..., "bundle": ...}, ...]}
  void ReadFields(const nlohmann::json& fields, engine::DocumentReader& reader) override;
  static void Register();
};

}  // namespace quarle
