#pragma once
// A sprite drawn over the rectangle: whole (Simple), as nine slices whose edges keep the size
// of the sprite's border while the middle stretches (Sliced; without a border it is Simple),
// repeated at its own size (Tiled, borders kept; see engine/ui/image_fills.h), or partly
// (Filled: the visible part follows fillAmount, cut at a line or swept around a centre). A template may name its sprite
// by atlas ({"atlas": tag, "sprite": name}); it is bound through the sprite-atlas manager
// when the image is enabled.

#include <memory>
#include <string>

#include "engine/core/assets.h"
#include "engine/ui/graphic.h"
#include "engine/ui/late_bound_sprite.h"

namespace quarle::engine {

enum class ImageType { Simple, Sliced, Tiled, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
// fillOrigin values per method.
enum class OriginHorizontal { Left, Right };
enum class OriginVertical { Bottom, Top };

class Image : public ComponentOf<Image, Graphic>, public ICanvasRaycastFilter {
 public:
  Image() = default;
  Image(const Image& other) = default;

  std::shared_ptr<Sprite> sprite() const { return sprite_.sprite(); }
  void SetSprite(std::shared_ptr<Sprite> sprite);
  // Binds the sprite through its atlas (see the header comment); until then the image has none.
  void SetSpriteFromAtlas(const std::string& atlasTag, const std::string& spriteName);
  const std::string& atlasTag() const { return sprite_.atlasTag(); }

  ImageType type() const { return type_; }
  void SetType(ImageType t);
  FillMethod fillMethod() const { return fillMethod_; }
  void SetFillMethod(FillMethod m);
  int fillOrigin() const { return fillOrigin_; }
  void SetFillOrigin(int origin);
  // Clamped to 0..1.
  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float amount);
  bool fillClockwise() const { return fillClockwise_; }
  void SetFillClockwise(bool cw);
  bool preserveAspect() const { return preserveAspect_; }
  void SetPreserveAspect(bool keep);
  bool fillCenter = true;
  float alphaHitTestMinimumThreshold = 0;

  // Sizes the rectangle to the sprite's pixel size.
  void SetNativeSize();

  bool IsRaycastLocationValid(Vector2 screenPoint, const Camera* eventCamera) override;
  Texture2D* mainTexture() override;

  void OnEnable() override;
  void ReadFields(const nlohmann::json& fields, DocumentReader& reader) override;

 protected:
  void OnPopulateMesh(VertexHelper& vh) override;

 private:
  void RequestAtlasSprite();

  LateBoundSprite sprite_;
  ImageType type_ = ImageType::Simple;
  FillMethod fillMethod_ = FillMethod::Radial360;
  int fillOrigin_ = 0;
  float fillAmount_ = 1;
  bool fillClockwise_ = true;
  bool preserveAspect_ = false;
};

}  // namespace quarle::engine
