#pragma once
// Scrolls the texture of the raw image on its element endlessly: every frame the texture
// rectangle moves right by speed texture widths a second (the texture must repeat).

#include "engine/core/component.h"
#include "engine/core/object_ref.h"
#include "engine/ui/raw_image.h"

namespace quarle {

class ImageScroll : public engine::ComponentOf<ImageScroll> {
 public:
  ImageScroll() = default;

  engine::ObjectRef<engine::RawImage> img;
  float speed = 0.01f;

  void Awake() override { img = GetComponent<engine::RawImage>(); }
  void Update() override;
  void ReadFields(const nlohmann::json& fields, engine::DocumentReader& reader) override;
};

}  // namespace quarle
