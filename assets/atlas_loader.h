#pragma once
// Answers the engine's late-binding requests for sprite atlases by loading them from their
// bundles ("UIAtlas/<tag>.spriteatlas"), while enabled. The request gives back the
// reference the load counted, so the bundle's count is left as it was found.

#include <string>

#include "engine/core/component.h"
#include "engine/ui/sprite_atlas_manager.h"
#include "tasks/c_task.h"

namespace quarle {

class AtlasLoader : public engine::ComponentOf<AtlasLoader> {
 public:
  AtlasLoader() = default;
  AtlasLoader(const AtlasLoader& other) : ComponentOf(other) {}  // a copy subscribes on its own

  void OnEnable() override;
  void OnDisable() override;

  // Ignored until the asset front exists (the sprite stays without its atlas).
  void RequestAtlas(const std::string& tag, engine::SpriteAtlasManager::AtlasCallback callback);

  static void Register();

 private:
  static CTask<void> LoadAtlas(std::string tag, engine::SpriteAtlasManager::AtlasCallback callback);
  int listenerId_ = 0;
};

}  // namespace quarle
