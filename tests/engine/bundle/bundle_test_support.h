#pragma once
// What the bundle suites share: small bundles built in memory, test images and sounds, a
// player for the tests that need its folders, and frame loops with a budget.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/bundle/asset_type.h"
#include "engine/bundle/png_codec.h"
#include "engine/core/player.h"
#include "tests/support/loopback_server.h"
#include "tests/support/test_support.h"

namespace quarle::engine::testing {

using namespace std::chrono_literals;

struct AssetSpec {
  std::string name;
  AssetType type;
  std::vector<std::uint8_t> bytes;
};

std::vector<std::uint8_t> Bytes(const std::string& text);
// A bundle archive named `name` holding `assets`.
std::vector<std::uint8_t> MakeBundle(const std::string& name, const std::vector<AssetSpec>& assets);
// A w x h RGBA image whose pixel (x, y) (y from the bottom) is (x, y, x + y, 255 - x).
PngImage Gradient(int w, int h);

// A player over a fresh game and data folder, current for the test's life.
class PlayerFixture {
 public:
  PlayerFixture();
  ~PlayerFixture();
  Player& player() { return *player_; }
  const quarle::testing::TempDir& data() const { return data_; }
  const quarle::testing::TempDir& game() const { return game_; }

 private:
  quarle::testing::TempDir game_, data_;
  std::unique_ptr<Player> player_;
};

}  // namespace quarle::engine::testing
