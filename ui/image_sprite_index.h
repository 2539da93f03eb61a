#pragma once
// Switches several images between sets of sprites by one index (a tab's pressed and idle
// looks, a level's colour scheme): SetIndex shows, in every listed image, its sprite at that
// index; an image without a sprite there keeps the one it has.
//   {"type": "ImageSpriteIndex", "fields": {"Index": 0, "ImageList": [
//     {"Image": {"ref": "Tab/Icon"}, "Sprites": [{"asset": "tab_off", "bundle": "ui/tabs.brund3d"}, ...]}]}}

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/object_ref.h"
#include "engine/ui/image.h"

namespace quarle {

struct ImageSpriteIndexData {
  engine::ObjectRef<engine::Image> Image;
  std::vector<std::shared_ptr<engine::Sprite>> Sprites;
};

class ImageSpriteIndex : public engine::ComponentOf<ImageSpriteIndex> {
 public:
  ImageSpriteIndex() = default;

  std::vector<ImageSpriteIndexData> ImageList;
  std::int32_t Index = 0;

  void SetIndex(std::int32_t index);

  void ReadFields(const nlohmann::json& fields, engine::DocumentReader& reader) override;
  void RemapReferences(const engine::CloneMap& map) override;
};

}  // namespace quarle
