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
  SetVerticesDirty();
}

void RawImage::SetNativeSize() {
  RectTransform* rt = rectTransform();
  if (rt == nullptr || !texture_) return;
  rt->SetSizeWithCurrentAnchors(0, texture_->width * uvRect_.width);
  rt->SetSizeWithCurrentAnchors(1, texture_->height * uvRect_.height);
  SetVerticesDirty();
}

void RawImage::OnPopulateMesh(VertexHelper& vh) {
  vh.Clear();
  const RectTransform* rt = rectTransform();
  if (rt == nullptr) return;
  const Rect r = rt->rect();
  const Rect uv = uvRect_;
  const Color32 c = Color32::FromColor(color());
  vh.AddVert({r.xMin(), r.yMin(), 0}, c, {uv.xMin(), uv.yMin(), 0, 0});
  vh.AddVert({r.xMin(), r.yMax(), 0}, c, {uv.xMin(), uv.yMax(), 0, 0});
  vh.AddVert({r.xMax(), r.yMax(), 0}, c, {uv.xMax(), uv.yMax(), 0, 0});
  vh.AddVert({r.xMax(), r.yMin(), 0}, c, {uv.xMax(), uv.yMin(), 0, 0});
  vh.AddTriangle(0, 1, 2);
  vh.AddTriangle(2, 3, 0);
}

void RawImage::ReadFields(const nlohmann::json& f, DocumentReader& reader) {
  Graphic::ReadFields(f, reader);
  if (f.contains("texture")) texture_ = ReadAsset<Texture2D>(reader, f["texture"]);
  if (f.contains("uvRect")) uvRect_ = ReadRectValue(f["uvRect"], uvRect_);
}

}  // namespace quarle::engine
