#pragma once
// What the bundle loader suites share: a player with the task manager and the asset front,
// a folder of real bundles with their manifest bundle ("Android"), frames that first let
// the file and network threads finish what they started (so every test sees the same frame
// timeline), frame budgets, and a way to run a task and keep its result.

#include <gtest/gtest.h>

#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "assets/asset_bundle_manager.h"
#include "assets/assetbundle_mgr.h"
#include "engine/bundle/asset_type.h"
#include "engine/core/player.h"
#include "engine/log/engine_log.h"
#include "shell/mgr.h"
#include "tasks/tasks.h"
#include "tests/support/task_outcome.h"
#include "tests/support/test_support.h"

namespace quarle::testing {

struct AssetDef {
  std::string name;
  engine::AssetType type;
  std::string bytes;
};

struct BundleDef {
  std::string name;  // the bundle name, also its file name under the folder
  std::vector<AssetDef> assets;
  std::vector<std::string> dependencies;  // direct ones; the manifest closes them
};

class BundleLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes each bundle to <folder>/<name> and the manifest bundle "Android" beside them, and
  // registers each one's file:// URL with the loader. Returns the folder's URL with a
  // trailing '/'.
  std::string Pack(const std::vector<BundleDef>& bundles);
  std::string BaseUrl() const;
  std::filesystem::path PathOf(const std::string& name) const { return folder.Path() / name; }
  // The content hash the manifest gave `name`.
  std::string HashOf(const std::string& name) const { return hashes.at(name); }

  // A new player over `gameDir` with new managers (the bundle loader's state is kept).
  void RestartPlayer(const std::string& gameDir);
  // Bundles in use (a release build) and the front initialised, within a frame budget.
  void InitializeFront();

  // One frame of `dt` seconds of game time, after the I/O started so far is ready to be
  // delivered.
  void Frame(float dt = 0.0f);
  // Frames until `done` holds; fails the test when `budget` frames were not enough.
  bool StepUntil(const std::function<bool()>& done, int budget = 30, float dt = 0.0f);
  // Frames of `dt` until `seconds` of game time have passed.
  void Advance(float seconds, float dt);

  // Runs the task that `make` returns as a root of the task manager. The task is made inside
  // the root's first step, so that it belongs to the root's tree; `make` may capture by
  // reference, it is called before Run returns.
  template <typename F>
  auto Run(F make) {
    return RunKept(std::move(make));
  }

  static std::shared_ptr<LoadedAssetBundle> Loaded(const std::string& name) {
    auto it = AssetBundleManager::m_LoadedAssetBundles.find(name);
    return it != AssetBundleManager::m_LoadedAssetBundles.end() ? it->second : nullptr;
  }
  // The bundle's count, or nothing when it is not loaded.
  static std::optional<std::int32_t> Count(const std::string& name) {
    auto loaded = Loaded(name);
    return loaded ? std::optional<std::int32_t>(loaded->m_ReferencedCount) : std::nullopt;
  }

  TempDir game, data, folder;
  std::unique_ptr<engine::Player> player;
  AssetbundleMgr* front = nullptr;
  engine::LogCapture log;
  std::map<std::string, std::string> hashes;

 private:
  void Settle();
};

// The asset of `type` named `name` holding `text`.
inline AssetDef Text(std::string name, std::string text) {
  return {std::move(name), engine::AssetType::TextAsset, std::move(text)};
}
inline AssetDef Template(std::string name) {
  return {name, engine::AssetType::GameObject, R"({"name":")" + name + R"(","children":[{"name":"Body"}]})"};
}

}  // namespace quarle::testing
