#pragma once
// A component's sprite: either an asset, or a name in an atlas that is bound late through
// the sprite-atlas manager (see there). Templates write the second form as
// {"atlas": tag, "sprite": name}.

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>

#include "engine/core/assets.h"
#include "engine/core/document.h"
#include "engine/core/object_ref.h"
#include "engine/ui/sprite_atlas_manager.h"

namespace quarle::engine {

class LateBoundSprite {
 public:
  const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
  const std::string& atlasTag() const { return atlasTag_; }
  const std::string& spriteName() const { return spriteName_; }

  // Returns whether the sprite changed.
  bool Set(std::shared_ptr<Sprite> sprite);
  void SetFromAtlas(const std::string& atlasTag, const std::string& spriteName);
  void Read(const nlohmann::json& ref, const DocumentReader& reader);

  // Asks for the named atlas sprite when it is not bound yet. When it arrives, and `owner`
  // is still alive, it is stored in `owner->*field` and `onBound(*owner)` runs.
  template <typename Owner>
  void Request(Owner* owner, LateBoundSprite Owner::*field,
               std::type_identity_t<void (*)(Owner&)> onBound = nullptr) {
    if (atlasTag_.empty() || sprite_) return;
    ObjectRef<Owner> ref(owner);
    SpriteAtlasManager::RequestSprite(atlasTag_, spriteName_, owner,
                                      [ref, field, onBound](std::shared_ptr<Sprite> s) {
                                        Owner* o = ref.Get();
                                        if (o == nullptr) return;
                                        (o->*field).sprite_ = std::move(s);
                                        if (onBound != nullptr) onBound(*o);
                                      });
  }

 private:
  std::shared_ptr<Sprite> sprite_;
  std::string atlasTag_;
  std::string spriteName_;
};

}  // namespace quarle::engine
