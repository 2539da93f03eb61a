#pragma once
// The baked lightmaps of the loaded scene: renderers pick one by their lightmapIndex. The
// list belongs to the process (one scene is lit at a time); whoever loads a lit scene
// installs its lightmaps.

#include <memory>
#include <vector>

#include "engine/core/assets.h"

namespace quarle::engine {

enum class LightmapsMode { NonDirectional, CombinedDirectional };

struct LightmapData {
  std::shared_ptr<Texture2D> lightmapColor;  // the light colour
  std::shared_ptr<Texture2D> lightmapDir;    // the dominant light direction, or none
  std::shared_ptr<Texture2D> shadowMask;
};

class LightmapSettings {
 public:
  static const std::vector<LightmapData>& lightmaps();
  static void SetLightmaps(std::vector<LightmapData> lightmaps);
  static LightmapsMode lightmapsMode();
  static void SetLightmapsMode(LightmapsMode mode);
  // No lightmaps, non-directional.
  static void Reset();
};

}  // namespace quarle::engine
