/*
 * Packs assets given as name, type and bytes into an in-memory bundle archive, computes test
 * images whose pixels follow from their coordinates, and starts a player over temporary folders.
 */
#include "tests/engine/bundle/bundle_test_support.h"

#include <thread>

#include "engine/bundle/bundle_writer.h"
#include "engine/core/frame_pump.h"

namespace quarle::engine::testing {

std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

std::vector<std::uint8_t> MakeBundle(const std::string& name, const std::vector<AssetSpec>& assets) {
  BundleWriter writer(name);
  for (const auto& a : assets) writer.Add(a.name, a.type, a.bytes);
  return writer.Write();
}

PngImage Gradient(int w, int h) {
  PngImage image;
  image.width = w;
  image.height = h;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int v : {x, y, x + y, 255 - x}) image.rgba.push_back(static_cast<std::uint8_t>(v));
  return image;
}

PlayerFixture::PlayerFixture() {
  PlayerOptions options;
  options.gameDir = game_.Str();
  options.dataDir = data_.Str();
  player_ = std::make_unique<Player>(options);
}

// `player_` is declared after the two folders, so it is destroyed before they are.
PlayerFixture::~PlayerFixture() = default;

}  // namespace quarle::engine::testing
