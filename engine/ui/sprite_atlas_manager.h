#pragma once
// Late binding of sprites to atlases that are not packed into the application. A template
// names a sprite by atlas tag (the atlas's name) and sprite name; when such a sprite is
// needed and its atlas is not known yet, the manager raises atlasRequested once per tag with
// a callback, and whoever listens (the asset front) loads the atlas and answers it. Every
// sprite waiting for that tag is then bound; the waiters are component-bound, so a
// component destroyed meanwhile is skipped.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/ui/engine_event.h"

namespace quarle::engine {

class SpriteAtlasManager {
 public:
  using AtlasCallback = std::function<void(std::shared_ptr<SpriteAtlas>)>;
  using SpriteBinder = std::function<void(std::shared_ptr<Sprite>)>;

  // (tag, callback): load the atlas and call back with it, or with nullptr when it cannot be had.
  static EngineEvent<const std::string&, AtlasCallback>& atlasRequested();
  static EngineEvent<std::shared_ptr<SpriteAtlas>>& atlasRegistered();

  // Makes the atlas known under its name and binds every sprite waiting for it.
  static void Register(std::shared_ptr<SpriteAtlas> atlas);
  // A registered atlas that is still loaded, or nullptr.
  static std::shared_ptr<SpriteAtlas> GetAtlas(const std::string& tag);

  // Calls `bind` with the sprite `spriteName` of atlas `tag` (nullptr when the atlas lacks
  // it): at once when the atlas is known, else when it is registered, provided `owner` is
  // still alive. A new request from the same owner replaces its earlier one. Without a
  // listener the request waits and a warning is logged.
  static void RequestSprite(const std::string& tag, const std::string& spriteName, const Component* owner,
                            SpriteBinder bind);
  static std::size_t pendingCount();
  // Forgets atlases, waiting sprites and requests in flight (listeners stay).
  static void Reset();
};

}  // namespace quarle::engine
