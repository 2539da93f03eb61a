/*
 * Keeps its sprite in a late-bound holder and decides when an atlas request goes out: at once if
 * the component is active and enabled, otherwise from OnEnable.
 */
#include "engine/ui/sprite_renderer.h"

#include <nlohmann/json.hpp>

#include "engine/ui/ui_fields.h"

namespace quarle::engine {

void SpriteRenderer::SetSprite(std::shared_ptr<Sprite> sprite) { sprite_.Set(std::move(sprite)); }

void SpriteRenderer::SetSpriteFromAtlas(const std::string& atlasTag, const std::string& spriteName) {
  sprite_.SetFromAtlas(atlasTag, spriteName);
  if (isActiveAndEnabled()) RequestAtlasSprite();
}

void SpriteRenderer::RequestAtlasSprite() { sprite_.Request(this, &SpriteRenderer::sprite_); }

void SpriteRenderer::OnEnable() { RequestAtlasSprite(); }

// Fields missing from the document keep their present values, so a partial document changes just
// what it names.
void SpriteRenderer::ReadFields(const nlohmann::json& f, DocumentReader& reader) {
  Renderer::ReadFields(f, reader);
  if (f.contains("sprite")) sprite_.Read(f["sprite"], reader);
  if (f.contains("color")) color = ReadColor(f["color"], color);
  flipX = f.value("flipX", flipX);
  flipY = f.value("flipY", flipY);
}

}  // namespace quarle::engine
