#include "tests/assets/bundle_loader_fixture.h"

#include <chrono>
#include <thread>

#include "engine/bundle/asset_bundle_manifest.h"
#include "engine/bundle/bundle_worker.h"
#include "engine/bundle/bundle_writer.h"
#include "engine/crypto/md5.h"
#include "engine/io/file_io.h"
#include "engine/net/web_request_system.h"
#include "shell/app_setting.h"
#include "shell/mgr.h"

namespace quarle::testing {

void BundleLoaderTest::SetUp() {
  engine::EngineLog::SetConsole(false);
  AppSetting::ResetForTests();
  AssetBundleManager::ResetForTests();
  RestartPlayer(game.Str());
}

void BundleLoaderTest::RestartPlayer(const std::string& gameDir) {
  player.reset();
  engine::PlayerOptions options;
  options.gameDir = gameDir;
  options.dataDir = data.Str();
  options.maximumDeltaTime = kUncappedFrameStep;  // the delayed unload is timed by long frames too
  player = std::make_unique<engine::Player>(options);
  Mgr::Task = CTaskMgr::Create();
  front = AssetbundleMgr::Create();
  Mgr::Assetbundle = front;
}

void BundleLoaderTest::TearDown() {
  AssetBundleManager::ResetForTests();
  player.reset();
  // Cleared after the player is gone, so whatever runs during its destruction still finds the
  // managers set.
  Mgr::Assetbundle = nullptr;
  Mgr::Task = nullptr;
  for (auto& bundle : engine::AssetBundle::GetAllLoadedAssetBundles()) bundle->Unload(true);
  engine::EngineLog::SetConsole(true);
}

std::string BundleLoaderTest::Pack(const std::vector<BundleDef>& bundles) {
  std::vector<engine::ManifestBundle> manifest;
  for (const BundleDef& def : bundles) {
    engine::BundleWriter writer(def.name);
    for (const AssetDef& asset : def.assets)
      writer.Add(asset.name, asset.type, std::vector<std::uint8_t>(asset.bytes.begin(), asset.bytes.end()));
    const std::vector<std::uint8_t> bytes = writer.Write();
    engine::FileIO::WriteAtomic(PathOf(def.name), bytes);
    // The hash covers the whole bundle file as written; the manifest entry and HashOf both take it
    // from this map.
    hashes[def.name] = engine::Md5::ToHex(engine::Md5::Of(bytes));
    manifest.push_back({def.name, hashes[def.name], def.dependencies});
  }
  engine::BundleWriter writer("Android");
  const std::string json = engine::AssetBundleManifest::ToJson(manifest);
  writer.Add(engine::AssetBundleManifest::kAssetName, engine::AssetType::AssetBundleManifest,
             std::vector<std::uint8_t>(json.begin(), json.end()));
  engine::FileIO::WriteAtomic(PathOf("Android"), writer.Write());
  // As the version check does: every bundle by its own URL.
  AssetBundleManager::assetBundleURL["Android"] = BaseUrl() + "Android";
  for (const BundleDef& def : bundles) AssetBundleManager::assetBundleURL[def.name] = BaseUrl() + def.name;
  return BaseUrl();
}

std::string BundleLoaderTest::BaseUrl() const { return "file://" + folder.Str() + "/"; }

void BundleLoaderTest::InitializeFront() {
  AssetBundleManager::loadAssetFromAssetBundle = true;
  AppSetting::IsRelease = true;  // no development folder: every bundle from the base URL
  auto init = Run([this] { return front->Initialize(); });
  ASSERT_TRUE(StepUntil([&] { return init->ended(); }));
  // These ASSERTs leave only this function; the calling test goes on after a failure here.
  ASSERT_TRUE(init->done) << init->error;
  ASSERT_NE(AssetBundleManager::m_AssetBundleManifest, nullptr);
}

void BundleLoaderTest::Settle() {
  // Waits in real time (bounded) until every transfer and every bundle job started so far
  // has finished, so that the next frame pump delivers all of them.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // The in-flight counts include finished work not yet delivered: with 3 in flight and 2 waiting,
  // one still runs and the loop sleeps.
  while (engine::WebRequestSystem::InFlight() > engine::WebRequestSystem::FinishedWaiting() ||
         engine::BundleWorker::InFlight() > engine::BundleWorker::FinishedWaiting()) {
    if (std::chrono::steady_clock::now() > deadline) {
      ADD_FAILURE() << "I/O did not finish within 10 s";
      return;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
}

void BundleLoaderTest::Frame(float dt) {
  Settle();
  player->Step(dt);
}

bool BundleLoaderTest::StepUntil(const std::function<bool()>& done, int budget, float dt) {
  // A condition that already holds costs no frame, and the check after the loop still sees the
  // effect of the last frame.
  for (int frame = 0; frame < budget && !done(); ++frame) Frame(dt);
  const bool reached = done();
  EXPECT_TRUE(reached) << "not reached within " << budget << " frames";
  return reached;
}

void BundleLoaderTest::Advance(float seconds, float dt) {
  const float end = player->time() + seconds;
  // Only whole frames are run, so time can overshoot: 1 s in steps of 0.375 takes three frames and
  // ends at 1.125. The frame cap ends the loop when dt is 0 and time stands still.
  for (int frame = 0; player->time() < end && frame < 100000; ++frame) Frame(dt);
}

}  // namespace quarle::testing
