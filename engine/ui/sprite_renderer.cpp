#include "engine/ui/sprite_renderer.h"

#include <nlohmann/json.hpp>

#include "engine/core/object_ref.h"
#include "engine/ui/sprite_atlas_manager.h"
#include "engine/ui/ui_fields.h"

namespace quarle::engine {

void SpriteRenderer::SetSprite(std::shared_ptr<Sprite> sprite) {
  atlasTag_.clear();
  atlasSpriteName_.clear();
  sprite_ = std::move(sprite);
}

void SpriteRenderer::SetSpriteFromAtlas(const std::string& atlasTag, const std::string& spriteName) {
  sprite_.reset();
  atlasTag_ = atlasTag;
  atlasSpriteName_ = spriteName;
  if (isActiveAndEnabled()) RequestAtlasSprite();
}

void SpriteRenderer::RequestAtlasSprite() {
  if (atlasTag_.empty() || sprite_) return;
  ObjectRef<SpriteRenderer> self(this);
  SpriteAtlasManager::RequestSprite(atlasTag_, atlasSpriteName_, this, [self](std::shared_ptr<Sprite> s) {
    if (SpriteRenderer* r = self.Get()) r->sprite_ = std::move(s);
  });
}

void SpriteRenderer::OnEnable() { RequestAtlasSprite(); }

void SpriteRenderer::ReadFields(const nlohmann::json& f, DocumentReader& reader) {
  Renderer::ReadFields(f, reader);
  if (f.contains("sprite")) {
    const nlohmann::json& s = f["sprite"];
    if (s.is_object() && s.contains("atlas")) {
      atlasTag_ = s["atlas"].get<std::string>();
      atlasSpriteName_ = s.value("sprite", std::string());
    } else {
      sprite_ = ReadAsset<Sprite>(reader, s);
    }
  }
  if (f.contains("color")) color = ReadColor(f["color"], color);
  flipX = f.value("flipX", flipX);
  flipY = f.value("flipY", flipY);
}

}  // namespace quarle::engine
