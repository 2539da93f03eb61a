/*
 * Draws one texture as a single quad over the object's rectangle. The setters store a value and
 * mark what has to be rebuilt, and OnPopulateMesh later turns the current rectangle, uvRect and
 * colour into vertices.
 */
#include "engine/ui/raw_image.h"

#include <nlohmann/json.hpp>

#include "engine/ui/ui_fields.h"

namespace quarle::engine {

void RawImage::SetTexture(std::shared_ptr<Texture2D> texture) {
  if (texture == texture_) return;
  texture_ = std::move(texture);
  SetAllDirty();
}

void RawImage::SetUVRect(Rect r) {
  if (r == uvRect_) return;
  uvRect_ = r;
  // The texture stays the same, so the vertices alone are marked.
  SetVerticesDirty();
}

void RawImage::SetNativeSize() {
  RectTransform* rt = rectTransform();
  if (rt == nullptr || !texture_) return;
  // Sizes to the part shown: a 256 pixel wide texture with a uvRect width of 0.5 gives 128.
  rt->SetSizeWithCurrentAnchors(0, texture_->width * uvRect_.width);
  rt->SetSizeWithCurrentAnchors(1, texture_->height * uvRect_.height);
  SetVerticesDirty();
}

void RawImage::OnPopulateMesh(VertexHelper& vh) {
  // Cleared first, so an object without a rectangle ends up with an empty mesh.
  vh.Clear();
  if (const RectTransform* rt = rectTransform())
    vh.AddRectQuad(rt->rect(), uvRect_, Color32::FromColor(color()));
}

void RawImage::ReadFields(const nlohmann::json& f, DocumentReader& reader) {
  Graphic::ReadFields(f, reader);
  if (f.contains("texture")) texture_ = ReadAsset<Texture2D>(reader, f["texture"]);
  if (f.contains("uvRect")) uvRect_ = ReadRectValue(f["uvRect"], uvRect_);
}

}  // namespace quarle::engine
