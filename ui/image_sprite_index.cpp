/*
 * Applies one index to a list of images that each have their own sprites. Reading the fields only
 * stores the index and the list; sprites change when SetIndex is called.
 */
#include "ui/image_sprite_index.h"

#include <nlohmann/json.hpp>

#include "engine/ui/ui_fields.h"

namespace quarle {

void ImageSpriteIndex::SetIndex(std::int32_t index) {
  Index = index;
  // A negative index is remembered but changes no image, and is caught before the cast to an
  // unsigned type.
  if (Index < 0) return;
  const auto at = static_cast<std::size_t>(Index);
  for (const ImageSpriteIndexData& entry : ImageList) {
    engine::Image* image = entry.Image.Get();
    // With three sprites, index 3 is skipped, as is an empty slot.
    if (image == nullptr || at >= entry.Sprites.size() || !entry.Sprites[at]) continue;
    image->SetSprite(entry.Sprites[at]);
  }
}

void ImageSpriteIndex::ReadFields(const nlohmann::json& f, engine::DocumentReader& reader) {
  Index = f.value("Index", Index);
  if (!f.contains("ImageList")) return;
  // A new list replaces the old one instead of adding to it.
  ImageList.clear();
  for (const nlohmann::json& e : f["ImageList"]) {
    ImageSpriteIndexData entry;
    if (e.contains("Image")) entry.Image = reader.Component<engine::Image>(e["Image"]);
    if (e.contains("Sprites"))
      for (const nlohmann::json& s : e["Sprites"])
        entry.Sprites.push_back(engine::ReadAsset<engine::Sprite>(reader, s));
    ImageList.push_back(std::move(entry));
  }
}

void ImageSpriteIndex::RemapReferences(const engine::CloneMap& map) {
  // Only the image references are remapped; the sprites are shared assets.
  for (ImageSpriteIndexData& entry : ImageList) engine::Remap(entry.Image, map);
}

}  // namespace quarle
