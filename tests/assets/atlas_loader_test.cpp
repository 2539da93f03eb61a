// Late binding of sprites to atlases loaded from bundles, on real bundles, and the sample
// game's packed bundles loaded through the front.

#include "assets/atlas_loader.h"

#include <fstream>
#include <sstream>

#include "assets/sprite_atlas_list.h"
#include "assets/sprite_atlas_souce.h"
#include "engine/bundle/png_codec.h"
#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite_atlas_manager.h"
#include "engine/ui/ui_components.h"
#include "shell/app_setting.h"
#include "shell/mgr.h"
#include "tests/assets/bundle_loader_fixture.h"

namespace quarle::testing {
namespace {

using engine::AssetType;
using engine::SpriteAtlasManager;

const std::string kIcons = "uiatlas/icons.spriteatlas.brund3d";

// Packs one atlas bundle and puts an enabled AtlasLoader on the canvas. A sprite request then goes
// from SpriteAtlasManager to that loader, which loads the bundle through the front and answers
// with the atlas.
class AtlasLoaderTest : public BundleLoaderTest {
 protected:
  void SetUp() override {
    BundleLoaderTest::SetUp();
    // The manager's state is static, so requests and listeners of an earlier test must be cleared
    // first.
    SpriteAtlasManager::Reset();
    engine::PngImage image;
    image.width = image.height = 4;
    image.rgba.assign(64, 255);
    const auto png = engine::PngCodec::Encode(image);
    // Texture and atlas share the name "icons", so the asset type has to tell them apart. The
    // sprite cuts its rectangle from that texture, and the atlas lists the sprite by name.
    Pack({{kIcons,
           {{"icons", AssetType::Texture2D, std::string(png.begin(), png.end())},
            {"dot", AssetType::Sprite, R"({"texture":"icons","rect":[0,0,2,2]})"},
            {"icons", AssetType::SpriteAtlas, R"({"sprites":["dot"]})"}},
           {}}});
    InitializeFront();
    holder = engine::GameObject::Create("Canvas");
    loader = holder->AddComponent<AtlasLoader>();
  }
  void TearDown() override {
    // Reset while the fixture still exists: a pending request holds a callback that captures it.
    SpriteAtlasManager::Reset();
    BundleLoaderTest::TearDown();
  }
  // Asks for sprite `sprite` of atlas `tag` for a component of its own; the result lands in
  // `bound` (set to true once called).
  void Request(const std::string& tag, const std::string& sprite) {
    owner = engine::GameObject::Create("Icon")->AddComponent<AtlasLoader>();
    // The owner happens to be an AtlasLoader too; disabled, it does not listen and answer the
    // request a second time.
    owner->SetEnabled(false);
    SpriteAtlasManager::RequestSprite(tag, sprite, owner, [this](std::shared_ptr<engine::Sprite> s) {
      bound = true;
      boundSprite = std::move(s);
    });
  }
  engine::GameObject* holder = nullptr;
  AtlasLoader* loader = nullptr;
  AtlasLoader* owner = nullptr;
  bool bound = false;
  std::shared_ptr<engine::Sprite> boundSprite;
};

TEST_F(AtlasLoaderTest, AnAtlasRequestLoadsTheAtlasBundleAndLeavesItsCountAsFound) {
  Request("icons", "dot");
  // The load starts inside the request, before a frame has run.
  EXPECT_EQ(AssetBundleManager::loadedAssetBundles, std::vector<std::string>{kIcons});
  ASSERT_TRUE(StepUntil([&] { return bound; }));
  ASSERT_NE(boundSprite, nullptr);
  EXPECT_EQ(boundSprite->name(), "dot");
  EXPECT_NE(SpriteAtlasManager::GetAtlas("icons"), nullptr);
  // A count of 0 differs from nullopt: the bundle is still loaded, though no reference to it is
  // counted.
  EXPECT_EQ(Count(kIcons), 0) << "loaded, and the request's own reference given back";
  EXPECT_EQ(SpriteAtlasManager::pendingCount(), 0u);
}

TEST_F(AtlasLoaderTest, RequestsAreIgnoredWithoutTheFrontAndUnheardWhileDisabled) {
  // The loader hears the request but has no front to load with, so it starts no download and gives
  // no answer.
  Mgr::Assetbundle = nullptr;
  Request("icons", "dot");
  Frame();
  EXPECT_TRUE(AssetBundleManager::m_DownloadingWWWs.empty());
  EXPECT_FALSE(bound);
  EXPECT_EQ(SpriteAtlasManager::pendingCount(), 1u) << "the sprite stays without its atlas";
  Mgr::Assetbundle = front;

  const std::size_t listening = SpriteAtlasManager::atlasRequested().listenerCount();
  loader->SetEnabled(false);
  // Compared with the count before, as other listeners may be registered.
  EXPECT_EQ(SpriteAtlasManager::atlasRequested().listenerCount(), listening - 1);
  loader->SetEnabled(true);
  EXPECT_EQ(SpriteAtlasManager::atlasRequested().listenerCount(), listening);
}

TEST_F(AtlasLoaderTest, AnAtlasThatCannotBeHadAnswersNone) {
  std::vector<std::shared_ptr<engine::SpriteAtlas>> answers;
  bool answered = false;
  // Asked directly, without the manager, to see what the loader itself answers.
  loader->RequestAtlas("missing", [&](std::shared_ptr<engine::SpriteAtlas> atlas) {
    answered = true;
    answers.push_back(std::move(atlas));
  });
  ASSERT_TRUE(StepUntil([&] { return answered; }));
  // Exactly one answer, and a null one: the caller is released instead of waiting on.
  EXPECT_EQ(answers, std::vector<std::shared_ptr<engine::SpriteAtlas>>{nullptr});
  EXPECT_TRUE(log.Contains("加载资源失败:uiatlas/missing.spriteatlas.brund3d  AssName:missing"));
}

// The packed sample game, as a device sees it: every bundle of its package resource list
// registered with its streaming-assets URL, as the version check registers them.
TEST_F(AtlasLoaderTest, TheSampleGameLoadsItsUIRootScreensAndAssemblyFromItsPackage) {
  const std::filesystem::path game = BuildDir() / "demo-game";
  const std::filesystem::path list = game / "StreamingAssets" / "Android" / AppSetting::ABFiles;
  ASSERT_TRUE(std::filesystem::exists(list)) << list;
  // Drops the small bundles of SetUp: the loader and the front are set up anew on the packed game.
  AssetBundleManager::ResetForTests();
  SpriteAtlasManager::Reset();
  RestartPlayer(game.string());
  engine::RegisterUiComponents();
  // The main screen's sprites ask for their atlas later, and a loader has to be there to answer.
  engine::GameObject::Create("UICanvas")->AddComponent<AtlasLoader>();
  std::ifstream in(list);
  std::string line;
  std::getline(in, line);  // the resource version
  while (std::getline(in, line)) {
    // The name is the text before the first '|'; a line without one counts as a name whole, since
    // substr then takes everything.
    const std::string file = line.substr(0, line.find('|'));
    if (!file.empty()) AssetBundleManager::assetBundleURL[file] = AppSetting::StreamingAssetsURL() + file;
  }
  InitializeFront();

  auto root = Run([&] { return front->LoadTemplate("UI/UIRoot", "UIRoot"); });
  auto main = Run([&] { return front->LoadTemplate("UI/Main/MainUI", ""); });
  auto dll = Run([&] {
    return front->LoadAsset<engine::TextAsset>(
        AppSetting::HoxFixBundleDir + AppSetting::HotFixName + ".bytes", AppSetting::HotFixName);
  });
  ASSERT_TRUE(StepUntil([&] { return root->ended() && main->ended() && dll->ended(); }));
  ASSERT_TRUE(root->done) << root->error;
  for (const char* node : {"UIBackground", "UIMain", "UIPopup", "UITips", "UITop"})
    EXPECT_NE((*root->value)->transform()->Find(node), nullptr) << node;
  ASSERT_TRUE(dll->value && *dll->value);
  EXPECT_FALSE((*dll->value)->bytes.empty());

  // The main screen names its sprites by atlas: the atlas comes from its bundle, which the
  // screen already holds as a dependency.
  ASSERT_TRUE(main->done) << main->error;
  auto* panel = (*main->value)->transform()->Find("Panel")->gameObject()->GetComponent<engine::Image>();
  ASSERT_NE(panel, nullptr);
  // The sprite is bound apart from the screen's own load, so more frames may be needed.
  ASSERT_TRUE(StepUntil([&] { return panel->sprite() != nullptr; }));
  EXPECT_EQ(panel->sprite()->name(), "panel_bg");
  // The 1 is the screen's dependency; the atlas loader gave its own reference back.
  EXPECT_EQ(Count("uiatlas/common.spriteatlas.brund3d"), 1);
  EXPECT_EQ(Count("ui/main/mainui.template.brund3d"), 1);
}

TEST_F(AtlasLoaderTest, AtlasHoldersReadTheirAtlasesFromTheDocument) {
  auto atlasLoad =
      Run([&] { return front->LoadAsset<engine::SpriteAtlas>("UIAtlas/icons.spriteatlas", "icons"); });
  // Loaded first, because the holders are checked right after building, with no frame in between
  // for a bundle to load.
  ASSERT_TRUE(StepUntil([&] { return atlasLoad->ended(); }));
  ASSERT_TRUE(atlasLoad->value && *atlasLoad->value);
  // Registered before building, so the type names in the document can be found.
  SpriteAtlasList::Register();
  SpriteAtlasSouce::Register();
  const nlohmann::json ref = {{"asset", "icons"}, {"bundle", kIcons}};
  const auto doc =
      nlohmann::json{{"name", "Holder"},
                     {"components",
                      {{{"type", "SpriteAtlasList"},
                        {"fields", {{"AtlasList", {ref, {{"asset", "none"}, {"bundle", kIcons}}}}}}},
                       {{"type", "SpriteAtlasSouce"}, {"fields", {{"Souce", ref}}}}}}};
  engine::GameObject* go = engine::BuildFromDocument(doc);
  auto* list = go->GetComponent<SpriteAtlasList>();
  auto* souce = go->GetComponent<SpriteAtlasSouce>();
  ASSERT_NE(list, nullptr);
  ASSERT_NE(souce, nullptr);
  // The list's second reference names an asset the bundle does not hold. It keeps its place as
  // null, so positions in the list match the document.
  EXPECT_EQ(list->AtlasList, (std::vector<std::shared_ptr<engine::SpriteAtlas>>{*atlasLoad->value, nullptr}));
  EXPECT_EQ(souce->Souce, *atlasLoad->value);
}

}  // namespace
}  // namespace quarle::testing
