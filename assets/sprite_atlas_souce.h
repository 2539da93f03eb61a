#pragma once
// Holds a reference to one sprite atlas set in the editor. It does nothing by itself.

#include <memory>

#include "engine/core/assets.h"
#include "engine/core/component.h"

namespace quarle {

class SpriteAtlasSouce : public engine::ComponentOf<SpriteAtlasSouce> {
 public:
  std::shared_ptr<engine::SpriteAtlas> Souce;

  // {"Souce": {"asset": ..., "bundle": ...}}
  void ReadFields(const nlohmann::json& fields, engine::DocumentReader& reader) override;
  static void Register();
};

}  // namespace quarle
