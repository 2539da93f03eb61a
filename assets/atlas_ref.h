#pragma once
// An asset reference of a document ({"asset": name, "bundle": bundle}) narrowed to the
// sprite atlas of that name: an atlas's texture is usually named like the atlas.

#include <nlohmann/json.hpp>

namespace quarle {

inline nlohmann::json AtlasRef(nlohmann::json ref) {
  if (ref.is_object()) ref["type"] = "SpriteAtlas";
  return ref;
}

}  // namespace quarle
