// Bundles from a real HTTP host on 127.0.0.1 in this process: one download per bundle for
// concurrent loads, the bundle cache by manifest hash on the next load, and a missing file.

#include "tests/assets/bundle_loader_fixture.h"
#include "tests/support/file_host.h"

namespace quarle::testing {
namespace {

using engine::TextAsset;

const std::string kScreen = "ui/shop.template.brund3d";
const std::string kAtlas = "uiatlas/shop.spriteatlas.brund3d";

using FolderHost = FileHost;

// Serves a screen and the atlas it depends on over HTTP, counting the hits on each file.
class HttpBundleTest : public BundleLoaderTest {
 protected:
  void SetUp() override {
    BundleLoaderTest::SetUp();
    Pack({{kScreen, {Template("Shop")}, {kAtlas}}, {kAtlas, {Text("shop", "atlas")}, {}}});
    host = std::make_unique<FolderHost>(folder.Path());
    for (const std::string name : {"Android", kScreen.c_str(), kAtlas.c_str(), "ui/gone.brund3d"})
      AssetBundleManager::assetBundleURL[name] = host->Url(name);
    InitializeFront();
  }
  void TearDown() override {
    // The host goes last, so that it is still there while the loader and the player are taken
    // down.
    BundleLoaderTest::TearDown();
    host.reset();
  }
  std::unique_ptr<FolderHost> host;
};

TEST_F(HttpBundleTest, ConcurrentLoadsDownloadOnceAndTheNextLoadComesFromTheBundleCache) {
  auto a = Run([&] { return front->LoadTemplate("UI/Shop", "Shop"); });
  // No frame is stepped between the two calls, so the second load starts while the first one's
  // download is still under way.
  auto b = Run([&] { return front->LoadTemplate("UI/Shop", "Shop"); });
  ASSERT_TRUE(StepUntil([&] { return a->ended() && b->ended(); }));
  ASSERT_TRUE(a->done && b->done) << a->error << b->error;
  EXPECT_NE(*a->value, *b->value) << "two copies";
  EXPECT_EQ(host->Hits("Android"), 1);
  EXPECT_EQ(host->Hits(kScreen), 1);
  EXPECT_EQ(host->Hits(kAtlas), 1);
  EXPECT_EQ(Count(kScreen), 2);

  // Each load holds one reference, so the count falls from 2 to 1 to 0. The atlas goes with the
  // screen, without being unloaded by name.
  front->UnloadTemplateAssetBundle("UI/Shop", false, false);
  front->UnloadTemplateAssetBundle("UI/Shop", false, false);
  EXPECT_FALSE(Count(kScreen).has_value());
  EXPECT_FALSE(Count(kAtlas).has_value());

  auto c = Run([&] { return front->LoadTemplate("UI/Shop", "Shop"); });
  // Checked before the next frame, while the new request is still listed.
  EXPECT_EQ(AssetBundleManager::GetAssetBundleWWW(kScreen)->hash(), HashOf(kScreen))
      << "asked by content hash";
  ASSERT_TRUE(StepUntil([&] { return c->ended(); }));
  ASSERT_TRUE(c->done) << c->error;
  EXPECT_EQ(host->Hits(kScreen), 1) << "served from the bundle cache";
  EXPECT_EQ(host->Hits(kAtlas), 1);
}

TEST_F(HttpBundleTest, AFileTheHostLacksEndsTheLoadWithTheProtocolError) {
  auto load = Run([&] { return front->LoadAsset<TextAsset>("UI/Gone", "gone"); });
  ASSERT_TRUE(StepUntil([&] { return load->ended(); }));
  // The load ends with a null asset, so the cause has to be read from the log and from
  // m_DownloadingErrors.
  EXPECT_EQ(*load->value, nullptr);
  EXPECT_TRUE(log.Contains("Get AssetBundle failed: , ProtocolError, "));
  EXPECT_TRUE(log.Contains(host->Url("ui/gone.brund3d")));
  EXPECT_EQ(AssetBundleManager::m_DownloadingErrors.at("ui/gone.brund3d"),
            "ui/gone.brund3d is not a valid asset bundle.");
}

}  // namespace
}  // namespace quarle::testing
