#pragma once
// One bundle held by the bundle loader: the engine's bundle, how many users hold it, and the
// time left while it waits for a delayed unload.

#include <cstdint>
#include <memory>

#include "engine/bundle/asset_bundle.h"

namespace quarle {

class LoadedAssetBundle {
 public:
  explicit LoadedAssetBundle(std::shared_ptr<engine::AssetBundle> assetBundle,
                             std::int32_t referencedCount = 1)
      : m_AssetBundle(std::move(assetBundle)), m_ReferencedCount(referencedCount) {}

  std::shared_ptr<engine::AssetBundle> m_AssetBundle;
  // May fall to zero or below: the delayed unload gives references back before anyone
  // asks for the bundle again, and a new request restarts the count at 1.
  std::int32_t m_ReferencedCount;
  // Seconds left while the bundle is a delayed-unload candidate.
  float m_LeftTime = 0.0f;
};

}  // namespace quarle
