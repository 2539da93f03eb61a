#pragma once
// A texture drawn over the rectangle; uvRect picks the part of the texture shown (offsetting
// it scrolls a repeating texture).

#include <memory>

#include "engine/core/assets.h"
#include "engine/ui/graphic.h"

namespace quarle::engine {

class RawImage : public ComponentOf<RawImage, Graphic> {
 public:
  RawImage() = default;
  RawImage(const RawImage& other) = default;

  std::shared_ptr<Texture2D> texture() const { return texture_; }
  void SetTexture(std::shared_ptr<Texture2D> texture);
  Rect uvRect() const { return uvRect_; }
  void SetUVRect(Rect r);
  void SetNativeSize();
  Texture2D* mainTexture() override { return texture_.get(); }

  void ReadFields(const nlohmann::json& fields, DocumentReader& reader) override;

 protected:
  void OnPopulateMesh(VertexHelper& vh) override;

 private:
  std::shared_ptr<Texture2D> texture_;
  Rect uvRect_{0, 0, 1, 1};
};

}  // namespace quarle::engine
