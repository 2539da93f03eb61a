/*
 * Draws a sprite, or a plain coloured rectangle without one, as a simple, sliced, tiled or partly
 * filled mesh. Setters store a value and mark the graphic dirty; the next rebuild calls
 * OnPopulateMesh, which derives the rectangle and texture area from the current fields and picks
 * one way to build the quads. A sprite is either set directly or named by atlas tag and requested
 * while the image is enabled.
 */
#include "engine/ui/image.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/ui/canvas.h"
#include "engine/ui/image_fills.h"
#include "engine/ui/ui_fields.h"

namespace quarle::engine {
namespace {

// The sprite's area of its texture as texture coordinates (the whole texture without one).
Rect SpriteUV(const Sprite* sprite) {
  // The size checks also keep the divisions below away from zero.
  if (sprite == nullptr || !sprite->texture || sprite->texture->width <= 0 || sprite->texture->height <= 0)
    return {0, 0, 1, 1};
  const float w = static_cast<float>(sprite->texture->width);
  const float h = static_cast<float>(sprite->texture->height);
  // A sprite at x 64 and 32 wide in a texture 256 wide gives x 0.25 and width 0.125.
  return {sprite->rect.x / w, sprite->rect.y / h, sprite->rect.width / w, sprite->rect.height / h};
}

}  // namespace

Texture2D* Image::mainTexture() {
  const Sprite* sprite = sprite_.sprite().get();
  return sprite != nullptr ? sprite->texture.get() : nullptr;
}

void Image::SetSprite(std::shared_ptr<Sprite> sprite) {
  if (sprite_.Set(std::move(sprite))) SetAllDirty();
}

void Image::SetSpriteFromAtlas(const std::string& atlasTag, const std::string& spriteName) {
  sprite_.SetFromAtlas(atlasTag, spriteName);
  SetAllDirty();
  // A disabled image only stores the names here; OnEnable makes the request.
  if (isActiveAndEnabled()) RequestAtlasSprite();
}

void Image::RequestAtlasSprite() {
  sprite_.Request(this, &Image::sprite_, [](Image& image) { image.SetAllDirty(); });
}

void Image::SetType(ImageType t) {
  // Setting the same value again returns early, so it costs no rebuild. The setters below do the
  // same.
  if (t == type_) return;
  type_ = t;
  SetVerticesDirty();
}

void Image::SetFillMethod(FillMethod m) {
  if (m == fillMethod_) return;
  fillMethod_ = m;
  // What an origin number means depends on the fill method, so the old one is dropped. Set the
  // method first and the origin after it.
  fillOrigin_ = 0;
  SetVerticesDirty();
}

void Image::SetFillOrigin(int origin) {
  if (origin == fillOrigin_) return;
  fillOrigin_ = origin;
  SetVerticesDirty();
}

void Image::SetFillAmount(float amount) {
  // Clamping comes before the comparison, so 1.5 on a full image counts as 1 and changes nothing.
  amount = std::clamp(amount, 0.0f, 1.0f);
  if (amount == fillAmount_) return;
  fillAmount_ = amount;
  SetVerticesDirty();
}

void Image::SetFillClockwise(bool cw) {
  if (cw == fillClockwise_) return;
  fillClockwise_ = cw;
  SetVerticesDirty();
}

void Image::SetPreserveAspect(bool keep) {
  if (keep == preserveAspect_) return;
  preserveAspect_ = keep;
  SetVerticesDirty();
}

void Image::SetNativeSize() {
  RectTransform* rt = rectTransform();
  const Sprite* sprite = sprite_.sprite().get();
  if (rt == nullptr || sprite == nullptr) return;
  // Axis 0 is the width and axis 1 the height, both taken from the sprite's pixel size without
  // using its pixels per unit.
  rt->SetSizeWithCurrentAnchors(0, sprite->rect.width);
  rt->SetSizeWithCurrentAnchors(1, sprite->rect.height);
  SetVerticesDirty();
}

bool Image::IsRaycastLocationValid(Vector2 /*screenPoint*/, const Camera* /*eventCamera*/) { return true; }

void Image::OnEnable() {
  Graphic::OnEnable();
  RequestAtlasSprite();
}

void Image::OnPopulateMesh(VertexHelper& vh) {
  vh.Clear();
  const RectTransform* rt = rectTransform();
  if (rt == nullptr) return;
  Rect pos = rt->rect();
  const Sprite* sprite = sprite_.sprite().get();
  Rect uv = SpriteUV(sprite);
  // Shrinks the rectangle to the sprite's proportions and shares out the spare space by the pivot.
  // A square sprite in a 200 by 100 rectangle becomes 100 wide, and a pivot x of 0.5 moves it
  // right by 50. The height checks prevent a division by zero.
  if (preserveAspect_ && sprite != nullptr && sprite->rect.height > 0 && pos.height > 0) {
    const float spriteRatio = sprite->rect.width / sprite->rect.height;
    const float rectRatio = pos.width / pos.height;
    const Vector2 pivot = rt->pivot();
    if (spriteRatio > rectRatio) {
      const float h = pos.width / spriteRatio;
      pos = {pos.x, pos.y + (pos.height - h) * pivot.y, pos.width, h};
    } else {
      const float w = pos.height * spriteRatio;
      pos = {pos.x + (pos.width - w) * pivot.x, pos.y, w, pos.height};
    }
  }
  const Color32 c = Color32::FromColor(color());
  const bool textured = sprite != nullptr && sprite->texture && sprite->texture->width > 0 &&
                        sprite->texture->height > 0 && sprite->rect.width > 0 && sprite->rect.height > 0;
  // Reads the sprite without a null check, so call it only where textured holds. With a reference
  // of 100, a sprite of 50 pixels per unit gives 2.
  const auto unitsPerPixel = [&] {
    const Canvas* own = canvas();
    const float reference = own != nullptr ? own->referencePixelsPerUnit : 100;
    return sprite->pixelsPerUnit > 0 ? reference / sprite->pixelsPerUnit : 1;
  };
  // Slices and tiles cover the full rectangle, not pos, so preserveAspect does not affect them.
  // Without a border or a usable texture, a sliced image falls through to the plain quad at the
  // end.
  if (type_ == ImageType::Sliced && textured && !sprite->border.IsZero()) {
    AddSlicedQuads(vh, rt->rect(), uv, *sprite, unitsPerPixel(), fillCenter, c);
    return;
  }
  if (type_ == ImageType::Tiled && textured) {
    AddTiledQuads(vh, rt->rect(), uv, *sprite, unitsPerPixel(), fillCenter, c);
    return;
  }
  if (type_ == ImageType::Filled && fillMethod_ != FillMethod::Horizontal &&
      fillMethod_ != FillMethod::Vertical) {
    AddRadialFill(vh, pos, uv, fillMethod_, fillOrigin_, fillAmount_, fillClockwise_, c);
    return;
  }
  if (type_ == ImageType::Filled) {
    // The helper was cleared above, so an empty fill leaves no vertices at all.
    if (fillAmount_ <= 0) return;
    // Linear fills cut the quad (and its texture area) at the fill line.
    if (fillMethod_ == FillMethod::Horizontal) {
      // Position and texture shrink by the same fraction, so the picture is cut and not squeezed.
      // With width 200 and amount 0.25 from the right, the quad covers the last 50 units. Any
      // origin other than Right fills from the left.
      const float w = pos.width * fillAmount_, uw = uv.width * fillAmount_;
      if (fillOrigin_ == static_cast<int>(OriginHorizontal::Right)) {
        pos = {pos.xMax() - w, pos.y, w, pos.height};
        uv = {uv.xMax() - uw, uv.y, uw, uv.height};
      } else {
        pos.width = w;
        uv.width = uw;
      }
    } else if (fillMethod_ == FillMethod::Vertical) {
      const float h = pos.height * fillAmount_, uh = uv.height * fillAmount_;
      if (fillOrigin_ == static_cast<int>(OriginVertical::Top)) {
        pos = {pos.x, pos.yMax() - h, pos.width, h};
        uv = {uv.x, uv.yMax() - uh, uv.width, uh};
      } else {
        pos.height = h;
        uv.height = uh;
      }
    }
  }
  vh.AddRectQuad(pos, uv, c);
}

void Image::ReadFields(const nlohmann::json& f, DocumentReader& reader) {
  Graphic::ReadFields(f, reader);
  // A missing key leaves the current value in place, here and for the fields below. They are
  // assigned directly, since SetFillMethod would reset the origin.
  if (f.contains("sprite")) sprite_.Read(f["sprite"], reader);
  type_ = ReadEnum(f, "type", {"Simple", "Sliced", "Tiled", "Filled"}, type_);
  fillMethod_ = ReadEnum(f, "fillMethod", {"Horizontal", "Vertical", "Radial90", "Radial180", "Radial360"},
                         fillMethod_);
  fillOrigin_ = f.value("fillOrigin", fillOrigin_);
  // Clamped as in SetFillAmount, so the mesh code can rely on 0 to 1.
  fillAmount_ = std::clamp(f.value("fillAmount", fillAmount_), 0.0f, 1.0f);
  fillClockwise_ = f.value("fillClockwise", fillClockwise_);
  preserveAspect_ = f.value("preserveAspect", preserveAspect_);
  fillCenter = f.value("fillCenter", fillCenter);
  alphaHitTestMinimumThreshold = f.value("alphaHitTestMinimumThreshold", alphaHitTestMinimumThreshold);
}

}  // namespace quarle::engine
