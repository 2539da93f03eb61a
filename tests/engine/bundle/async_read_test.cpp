// Asynchronous bundle loads and asset reads: the work runs on the bundle workers, but a
// request turns done (and its callbacks run) only in the frame pump.

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "engine/bundle/asset_bundle.h"
#include "engine/bundle/asset_bundle_create_request.h"
#include "engine/bundle/asset_bundle_request.h"
#include "engine/bundle/bundle_worker.h"
#include "engine/core/frame_pump.h"
#include "engine/log/engine_log.h"
#include "tests/engine/bundle/bundle_test_support.h"

namespace quarle::engine::testing {
namespace {

// "common" names both a texture and an atlas here, so a read has to give the type as well as the
// name to pick an entry. The atlas lists the two sprites and each sprite names the texture, so one
// atlas read brings in all four assets.
std::vector<std::uint8_t> Atlas() {
  return MakeBundle("uiatlas/common.spriteatlas.brund3d",
                    {{"common", AssetType::Texture2D, PngCodec::Encode(Gradient(16, 16))},
                     {"ok", AssetType::Sprite, Bytes(R"({"texture":"common","rect":[0,0,8,8]})")},
                     {"no", AssetType::Sprite, Bytes(R"({"texture":"common","rect":[8,8,8,8]})")},
                     {"common", AssetType::SpriteAtlas, Bytes(R"({"sprites":["ok","no"]})")}});
}

class AsyncReadTest : public ::testing::Test {
 protected:
  // A failed ASSERT in SetUp makes gtest skip the test body, so the tests use `bundle` without a
  // null check of their own.
  void SetUp() override {
    EngineLog::SetConsole(false);
    std::string error;
    bundle = AssetBundle::LoadFromMemory(Atlas(), &error);
    ASSERT_NE(bundle, nullptr) << error;
  }
  void TearDown() override {
    // TearDown runs even when SetUp failed, hence the null check. The unload releases the bundle's
    // name, without which the next test's load of the same name would be refused as already
    // loaded.
    if (bundle) bundle->Unload(true);
  }
  std::shared_ptr<AssetBundle> bundle;
};

TEST_F(AsyncReadTest, AReadCompletesOnlyInThePump) {
  auto request = bundle->LoadAssetAsync("common", AssetType::SpriteAtlas);
  int callbacks = 0;
  request->OnCompleted([&] { ++callbacks; });
  // WaitIdle lets the decoding finish but delivers nothing, so the checks below see a result that
  // is ready and still undelivered, however fast the worker was.
  BundleWorker::WaitIdle();
  EXPECT_EQ(BundleWorker::FinishedWaiting(), 1u);
  EXPECT_FALSE(request->isDone());
  EXPECT_EQ(callbacks, 0);

  FramePump::RunAll();
  ASSERT_TRUE(request->isDone());
  EXPECT_EQ(callbacks, 1);
  auto atlas = request->GetAsset<SpriteAtlas>();
  ASSERT_NE(atlas, nullptr);
  // The same objects as a synchronous read, down to the shared texture.
  EXPECT_EQ(atlas, bundle->LoadAsset<SpriteAtlas>("common"));
  EXPECT_EQ(atlas->GetSprite("ok")->texture, bundle->LoadAsset<Texture2D>("common"));
  EXPECT_EQ(atlas->GetSprite("no")->texture, atlas->GetSprite("ok")->texture);
}

TEST_F(AsyncReadTest, ReadsThatNeedNoDecodingStillWaitForThePump) {
  // This synchronous read leaves the sprite in the bundle, so the next request finds it already
  // built. The one after asks for a name the bundle lacks. Neither has anything to decode, yet
  // both must look pending until a pump.
  auto first = bundle->LoadAsset<Sprite>("ok");
  auto cached = bundle->LoadAssetAsync("ok", AssetType::Sprite);
  auto missing = bundle->LoadAssetAsync("maybe", AssetType::Sprite);
  EXPECT_FALSE(cached->isDone());
  EXPECT_FALSE(missing->isDone());
  ASSERT_TRUE(PumpUntil([&] { return cached->isDone() && missing->isDone(); }));
  EXPECT_EQ(cached->asset(), first);
  EXPECT_EQ(missing->asset(), nullptr);
  EXPECT_EQ(missing->error(), "The bundle 'uiatlas/common.spriteatlas.brund3d' holds no Sprite 'maybe'");
}

TEST_F(AsyncReadTest, ManyReadsAtOnceShareTheirAssets) {
  std::vector<std::shared_ptr<AssetBundleRequest>> requests;
  // Even indexes read the atlas and odd ones the sprite "ok" inside it, 20 of each, so the reads
  // overlap both directly and through the assets they depend on.
  for (int i = 0; i < 40; ++i)
    requests.push_back(
        bundle->LoadAssetAsync(i % 2 ? "ok" : "common", i % 2 ? AssetType::Sprite : AssetType::SpriteAtlas));
  ASSERT_TRUE(PumpUntil([&] {
    for (auto& r : requests)
      if (!r->isDone()) return false;
    return true;
  }));
  // Read after all the requests are done, this atlas is the reference: every request must hold the
  // very same atlas or sprite object, not an equal copy.
  auto atlas = bundle->LoadAsset<SpriteAtlas>("common");
  for (std::size_t i = 0; i < requests.size(); ++i) {
    SCOPED_TRACE(i);
    if (i % 2)
      EXPECT_EQ(requests[i]->asset(), atlas->GetSprite("ok"));
    else
      EXPECT_EQ(requests[i]->asset(), atlas);
  }
}

TEST_F(AsyncReadTest, ReadsOfAnAssetBeingDecodedShareTheDecodingAndCompleteTogetherInOrder) {
  auto first = bundle->LoadAssetAsync("common", AssetType::SpriteAtlas);
  auto second = bundle->LoadAssetAsync("COMMON", AssetType::SpriteAtlas);   // names ignore ASCII case
  auto asTexture = bundle->LoadAssetAsync("common", AssetType::Texture2D);  // another entry
  // Three requests make two jobs: `first` and `second` join one decoding of the atlas, while the
  // texture of the same name is an entry of its own.
  EXPECT_EQ(BundleWorker::InFlight(), 2u) << "the second read of the atlas decoded it again";
  // The callbacks push to `order` without a lock because they run inside RunAll on this thread,
  // not on a worker.
  std::vector<int> order;
  first->OnCompleted([&] { order.push_back(1); });
  second->OnCompleted([&] { order.push_back(2); });
  BundleWorker::WaitIdle();
  FramePump::RunAll();
  ASSERT_TRUE(first->isDone() && second->isDone() && asTexture->isDone());
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  EXPECT_NE(first->asset(), nullptr);
  EXPECT_EQ(second->asset(), first->asset());

  // Unloaded while the shared decoding runs: every read waiting on it ends without an asset.
  bundle->Unload(true);
  std::string error;
  // Loading the same name again works only because the unload above released it.
  bundle = AssetBundle::LoadFromMemory(Atlas(), &error);
  ASSERT_NE(bundle, nullptr) << error;
  auto a = bundle->LoadAssetAsync("ok", AssetType::Sprite);
  auto b = bundle->LoadAssetAsync("ok", AssetType::Sprite);
  // No pump runs between the two requests and this unload, so neither read can have been delivered
  // yet, even if a worker has already finished decoding.
  bundle->Unload(true);
  ASSERT_TRUE(PumpUntil([&] { return a->isDone() && b->isDone(); }));
  for (const auto& r : {a, b}) {
    EXPECT_EQ(r->asset(), nullptr);
    EXPECT_NE(r->error().find("was unloaded before the read finished"), std::string::npos) << r->error();
  }
}

// A template's tree is freed on a worker once the template is dropped, in batches while
// frames pump. A template still held keeps its tree, however many others are freed around it.
TEST(TemplateTreeTest, AHeldTemplateKeepsItsTreeWhileTheTreesOfDroppedOnesAreFreedOnWorkers) {
  EngineLog::SetConsole(false);
  // Gives the JSON of template i: for 7, a root named "T7" with the 40 children "Item0" to
  // "Item39". The comma goes before each child but the first, so none trails.
  const auto text = [](int i) {
    std::string doc = R"({"name":"T)" + std::to_string(i) + R"(","children":[)";
    for (int c = 0; c < 40; ++c) {
      if (c > 0) doc += ',';
      doc += R"({"name":"Item)" + std::to_string(c) + R"(","rect":{"sizeDelta":[120,40]}})";
    }
    return doc + "]}";
  };
  constexpr int kTemplates = 150;  // more than one batch of trees between two pumps
  const auto name = [](int i) {
    std::string n = "T";
    return n += std::to_string(i);
  };
  std::vector<AssetSpec> assets;
  for (int i = 0; i < kTemplates; ++i) assets.push_back({name(i), AssetType::GameObject, Bytes(text(i))});
  std::string error;
  auto bundle = AssetBundle::LoadFromMemory(MakeBundle("ui/templates.brund3d", assets), &error);
  ASSERT_NE(bundle, nullptr) << error;
  std::vector<std::shared_ptr<AssetBundleRequest>> reads;
  for (int i = 0; i < kTemplates; ++i) reads.push_back(bundle->LoadAssetAsync(name(i)));
  // The reads must complete before the unload below, which would otherwise end them without an
  // asset.
  ASSERT_TRUE(PumpUntil(
      [&] { return std::all_of(reads.begin(), reads.end(), [](const auto& r) { return r->isDone(); }); }));
  // This pointer shares ownership of template 7, so it outlives both the unload and the clearing
  // of the requests.
  auto held = reads[7]->GetAsset<GameObjectTemplate>();
  ASSERT_NE(held, nullptr) << reads[7]->error();

  bundle->Unload(true);
  reads.clear();  // every other template is dropped here, all at once
  for (int frame = 0; frame < 3; ++frame) {
    FramePump::RunAll();
    // The expected text comes from a fresh parse of the same document, so a node that was freed or
    // changed under the held template shows up as a difference.
    EXPECT_EQ(held->document.dump(), nlohmann::json::parse(text(7)).dump());  // while others are freed
  }
  // Once the workers are idle the check is repeated, now with no freeing going on beside it.
  BundleWorker::WaitIdle();
  EXPECT_TRUE(held->unloaded());
  EXPECT_EQ(held->document.dump(), nlohmann::json::parse(text(7)).dump());
  // The last template is dropped too, and the pump and wait that follow let its tree go through
  // the same freeing before the test ends.
  held.reset();
  FramePump::RunAll();
  BundleWorker::WaitIdle();
}

TEST(BundleWorkerTest, ADeliveryThatRaisesLeavesTheLaterOnesForTheNextPump) {
  std::vector<int> delivered;
  // The first function is the work for a worker, empty here; the second is the delivery, which
  // runs in Pump.
  BundleWorker::Post([] {}, [&] { delivered.push_back(1); });
  BundleWorker::Post([] {},
                     [&] {
                       // The number is recorded before the throw, so the raising delivery counts
                       // as having run.
                       delivered.push_back(2);
                       throw std::runtime_error("a callback failed");
                     });
  BundleWorker::Post([] {}, [&] { delivered.push_back(3); });
  BundleWorker::WaitIdle();
  // The workers may finish in any order; whatever came before the raising one ran.
  EXPECT_THROW(BundleWorker::Pump(), std::runtime_error);
  // If the deliveries come as 1, 2, 3, the first pump throws after 2 and the next one brings 3. If
  // 2 comes last, all three are already there and the loop does not run. The bound of three pumps
  // ends the loop should a delivery be lost.
  for (int pumps = 0; pumps < 3 && delivered.size() < 3; ++pumps) BundleWorker::Pump();
  std::sort(delivered.begin(), delivered.end());
  EXPECT_EQ(delivered, (std::vector<int>{1, 2, 3})) << "a delivery was lost";
  // The delivery that raised must leave the count as well, or the workers would look busy from
  // then on.
  EXPECT_EQ(BundleWorker::InFlight(), 0u);
}

TEST_F(AsyncReadTest, UnloadingDuringAReadCompletesItWithoutAnAsset) {
  auto request = bundle->LoadAssetAsync("common", AssetType::Texture2D);
  bundle->Unload(true);
  ASSERT_TRUE(PumpUntil([&] { return request->isDone(); }));
  EXPECT_EQ(request->asset(), nullptr);
  EXPECT_NE(request->error().find("was unloaded before the read finished"), std::string::npos);

  // A read begun after the unload still returns a request that completes in the pump, but its
  // message differs from that of a read the unload interrupted.
  auto late = bundle->LoadAssetAsync("common", AssetType::Texture2D);
  ASSERT_TRUE(PumpUntil([&] { return late->isDone(); }));
  EXPECT_NE(late->error().find("has been unloaded"), std::string::npos);
}

TEST(AsyncLoadTest, ABundleLoadCompletesInThePumpAndTwoLoadsOfOneNameGiveOneBundle) {
  quarle::testing::TempDir dir;
  const auto bytes = Atlas();
  // The file is called atlas.brund3d, yet both loads clash, because a bundle is known by the name
  // written inside it and not by its path.
  const auto path = dir.Write("atlas.brund3d", std::string(bytes.begin(), bytes.end()));
  auto first = AssetBundle::LoadFromFileAsync(path.string());
  auto second = AssetBundle::LoadFromMemoryAsync(bytes);
  BundleWorker::WaitIdle();
  EXPECT_FALSE(first->isDone());
  // Both workers are done by now, but a bundle is registered under its name only in the pump, so
  // the lookup finds nothing.
  EXPECT_EQ(AssetBundle::GetLoaded("uiatlas/common.spriteatlas.brund3d"), nullptr);
  FramePump::RunAll();
  ASSERT_TRUE(first->isDone() && second->isDone());
  // Whichever finished first is loaded; the other is refused by name.
  const auto& winner = first->assetBundle() ? first : second;
  const auto& loser = first->assetBundle() ? second : first;
  ASSERT_NE(winner->assetBundle(), nullptr) << winner->error();
  EXPECT_EQ(loser->assetBundle(), nullptr);
  EXPECT_NE(loser->error().find("already loaded"), std::string::npos) << loser->error();
  EXPECT_EQ(AssetBundle::GetLoaded("uiatlas/common.spriteatlas.brund3d"), winner->assetBundle());
  EXPECT_NE(winner->assetBundle()->LoadAsset<Sprite>("no"), nullptr);
  // No fixture cleans up here, so the test itself has to release the name for later tests that
  // load the same atlas.
  winner->assetBundle()->Unload(true);
}

}  // namespace
}  // namespace quarle::engine::testing
