#pragma once
// A sprite drawn in the world, tinted by its colour and mirrored on request. Like Image, a
// template may name its sprite by atlas ({"atlas": tag, "sprite": name}).

#include <memory>
#include <string>

#include "engine/core/assets.h"
#include "engine/core/math.h"
#include "engine/ui/late_bound_sprite.h"
#include "engine/ui/renderer.h"

namespace quarle::engine {

class SpriteRenderer : public ComponentOf<SpriteRenderer, Renderer> {
 public:
  SpriteRenderer() = default;
  SpriteRenderer(const SpriteRenderer& other) = default;

  std::shared_ptr<Sprite> sprite() const { return sprite_.sprite(); }
  void SetSprite(std::shared_ptr<Sprite> sprite);
  void SetSpriteFromAtlas(const std::string& atlasTag, const std::string& spriteName);
  Color color{};
  bool flipX = false;
  bool flipY = false;

  void OnEnable() override;
  void ReadFields(const nlohmann::json& fields, DocumentReader& reader) override;

 private:
  void RequestAtlasSprite();

  LateBoundSprite sprite_;
};

}  // namespace quarle::engine
