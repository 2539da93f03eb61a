/*
 * Keeps the lightmap list and mode in one process-wide state, created on first use.
 */
#include "engine/ui/lightmap_settings.h"

namespace quarle::engine {
namespace {

struct State {
  std::vector<LightmapData> lightmaps;
  LightmapsMode mode = LightmapsMode::NonDirectional;
};

State& S() {
  static State state;
  return state;
}

}  // namespace

const std::vector<LightmapData>& LightmapSettings::lightmaps() { return S().lightmaps; }
// Replaces the whole list, so references into the old one must not be kept.
void LightmapSettings::SetLightmaps(std::vector<LightmapData> lightmaps) {
  S().lightmaps = std::move(lightmaps);
}
LightmapsMode LightmapSettings::lightmapsMode() { return S().mode; }
void LightmapSettings::SetLightmapsMode(LightmapsMode mode) { S().mode = mode; }
// Assigning a fresh State restores the defaults declared there.
void LightmapSettings::Reset() { S() = State{}; }

}  // namespace quarle::engine
