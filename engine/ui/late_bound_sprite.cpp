/*
 * Switches a sprite holder between a direct asset and a name in an atlas. Setting either form
 * clears the other, so Request finds nothing to ask for after a direct set.
 */
#include "engine/ui/late_bound_sprite.h"

#include "engine/ui/ui_fields.h"

namespace quarle::engine {

bool LateBoundSprite::Set(std::shared_ptr<Sprite> sprite) {
  // The atlas name is forgotten even when the sprite stays the same.
  atlasTag_.clear();
  spriteName_.clear();
  if (sprite == sprite_) return false;
  sprite_ = std::move(sprite);
  return true;
}

void LateBoundSprite::SetFromAtlas(const std::string& atlasTag, const std::string& spriteName) {
  sprite_.reset();
  atlasTag_ = atlasTag;
  spriteName_ = spriteName;
}

void LateBoundSprite::Read(const nlohmann::json& ref, const DocumentReader& reader) {
  if (ref.is_object() && ref.contains("atlas"))
    SetFromAtlas(ref["atlas"].get<std::string>(), ref.value("sprite", std::string()));
  else
    Set(ReadAsset<Sprite>(reader, ref));
}

}  // namespace quarle::engine
