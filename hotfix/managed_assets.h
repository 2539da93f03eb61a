#pragma once
// Assets handed to the hot-fix code: a wrapper of the asset's framework class (Material,
// Texture2D, Sprite, SpriteAtlas, Shader, AudioClip, Font; GameObject for an object template)
// that holds its instance id, or a TextAsset copy for text. A wrapper cannot hold a count, so
// the asset is kept here for as long as it serves: until its bundle is unloaded with its
// assets (it then reads as null in the hot-fix code), as game code expects of loaded assets.

#include <mono/metadata/object-forward.h>

#include <cstdint>
#include <memory>

#include "engine/core/assets.h"

namespace quarle {

class ManagedAssets {
 public:
  // Null for null.
  static MonoObject* Wrap(const std::shared_ptr<engine::Asset>& asset);
  // The asset of a wrapper's instance id while it is kept and loaded, else null.
  static std::shared_ptr<engine::Asset> Find(std::int32_t instanceId);
  template <typename T>
  static std::shared_ptr<T> Find(std::int32_t instanceId) {
    return std::dynamic_pointer_cast<T>(Find(instanceId));
  }
};

}  // namespace quarle
