// The sample game's bundles as the game reads them: the UI root and the screens build into
// object hierarchies with the player's UI components, the root's layer nodes are there, and
// every sprite a screen names by atlas is in the atlas bundle the screen depends on.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/bundle/asset_bundle.h"
#include "engine/bundle/asset_bundle_manifest.h"
#include "engine/core/document.h"
#include "engine/core/player.h"
#include "engine/log/engine_log.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_components.h"
#include "tests/support/test_support.h"
#include "tests/tools/sample_pack.h"
#include "tools/pack.h"

namespace quarle::tools {
namespace {

namespace fs = std::filesystem;

// Every {"atlas": tag, "sprite": name} an Image field names, in document order.
void CollectAtlasSprites(const nlohmann::json& doc, std::vector<std::pair<std::string, std::string>>& out) {
  // A node's own components come before its children's, depth first. The screens test relies on
  // this order when it pairs the entries with the built images by index. A node without either key
  // counts as having none.
  for (const auto& c : doc.value("components", nlohmann::json::array()))
    if (c.value("type", "") == "Image" && c.contains("fields") && c["fields"].contains("sprite"))
      out.emplace_back(c["fields"]["sprite"].at("atlas"), c["fields"]["sprite"].at("sprite"));
  for (const auto& child : doc.value("children", nlohmann::json::array())) CollectAtlasSprites(child, out);
}

// Packs the sample sources into a fresh folder for each test and loads bundles from there, with
// the manifest saying what each one depends on.
class SampleBundlesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::EngineLog::SetConsole(false);
    engine::RegisterUiComponents();
    engine::PlayerOptions options;
    options.gameDir = game.Str();
    options.dataDir = data.Str();
    player = std::make_unique<engine::Player>(options);
    PackOptions pack;
    pack.source = quarle::testing::SourceDir() / "samples/demo/bundles";
    pack.out = out.Path();
    pack.files = quarle::testing::SampleBuiltFiles();
    // Packing has to come before the load below, which opens the manifest bundle "Android" from
    // the folder just written.
    Pack(pack);
    std::string error;
    auto manifestBundle = engine::AssetBundle::LoadFromFile((out.Path() / "Android").string(), &error);
    // A fatal failure in SetUp makes gtest skip the test body, so Build never runs without a
    // manifest bundle; TearDown still runs.
    ASSERT_NE(manifestBundle, nullptr) << error;
    manifest = manifestBundle->LoadAsset<engine::AssetBundleManifest>("AssetBundleManifest");
    held.push_back(manifestBundle);
  }
  void TearDown() override {
    for (auto& b : held) b->Unload(true);
  }

  // Loads a template bundle (with its dependencies) and builds the template.
  engine::GameObject* Build(const std::string& bundleName, const std::string& asset) {
    // Dependencies go in before the bundle that needs them. One test may build several screens, so
    // a dependency already loaded for an earlier screen is skipped rather than loaded twice.
    for (const auto& dep : manifest->GetAllDependencies(bundleName))
      if (!engine::AssetBundle::GetLoaded(dep))
        held.push_back(engine::AssetBundle::LoadFromFile((out.Path() / dep).string()));
    std::string error;
    auto bundle = engine::AssetBundle::LoadFromFile((out.Path() / bundleName).string(), &error);
    // ASSERT_* works only in functions returning void, so failures here are recorded with EXPECT
    // and passed on as nullptr; the calling test must assert on the result before using it.
    EXPECT_NE(bundle, nullptr) << error;
    if (!bundle) return nullptr;
    held.push_back(bundle);
    auto tmpl = bundle->LoadAsset<engine::GameObjectTemplate>(asset);
    EXPECT_NE(tmpl, nullptr) << asset;
    return tmpl ? engine::BuildFromDocument(tmpl->document) : nullptr;
  }

  // Members are destroyed in reverse order, so the folders, declared first, outlive the player and
  // the bundles that were given paths inside them.
  quarle::testing::TempDir game, data, out;
  std::unique_ptr<engine::Player> player;
  std::shared_ptr<engine::AssetBundleManifest> manifest;
  std::vector<std::shared_ptr<engine::AssetBundle>> held;  // a bundle stays loaded while held
};

TEST_F(SampleBundlesTest, TheUiRootHasItsLayerNodes) {
  engine::GameObject* root = Build("ui/uiroot.template.brund3d", "UIRoot");
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->name(), "UIRoot");
  ASSERT_NE(root->rectTransform(), nullptr);
  std::vector<std::string> nodes;
  // Only direct children are visited, so a layer nested one level deeper would be missing from the
  // list.
  for (int i = 0; i < root->transform()->childCount(); ++i) {
    engine::Transform* child = root->transform()->GetChild(i);
    EXPECT_NE(child->gameObject()->rectTransform(), nullptr);
    nodes.push_back(child->gameObject()->name());
  }
  // Comparing whole vectors checks the count and the order as well as the names: an extra layer,
  // or UITips placed before UIPopup, fails.
  EXPECT_EQ(nodes, (std::vector<std::string>{"UIBackground", "UIMain", "UIPopup", "UITips", "UITop"}));
}

TEST_F(SampleBundlesTest, ScreensBuildAndTheirAtlasSpritesExist) {
  struct Screen {
    const char* bundle;
    const char* asset;
  };
  for (const Screen& s : {Screen{"ui/login/loginui.template.brund3d", "LoginUI"},
                          Screen{"ui/main/mainui.template.brund3d", "MainUI"},
                          Screen{"ui/tips/tipsui.template.brund3d", "TipsUI"}}) {
    SCOPED_TRACE(s.bundle);
    engine::GameObject* screen = Build(s.bundle, s.asset);
    ASSERT_NE(screen, nullptr);
    const auto images = screen->GetComponentsInChildren<engine::Image>(true);
    const auto texts = screen->GetComponentsInChildren<engine::Text>(true);
    EXPECT_FALSE(images.empty() && texts.empty());
    // Build loads all dependencies, indirect ones included, but the atlas check below uses only
    // the direct ones: a screen must depend on its atlases itself, not reach them through another
    // bundle.
    const auto deps = manifest->GetDirectDependencies(s.bundle);
    std::vector<std::pair<std::string, std::string>> refs;  // (atlas tag, sprite) in the document
    // Build left this bundle loaded and held, so it can be looked up by name. The template is
    // fetched again because the sprite names are read from its document, not from the built
    // components.
    const auto tmpl =
        engine::AssetBundle::GetLoaded(s.bundle)->LoadAsset<engine::GameObjectTemplate>(s.asset);
    CollectAtlasSprites(tmpl->document, refs);
    // Each built Image must have a sprite entry in the document: three images of which one names
    // no sprite give 2 against 3 and fail. Stopping here also keeps the index into refs below
    // within bounds.
    ASSERT_EQ(refs.size(), images.size());
    for (std::size_t i = 0; i < images.size(); ++i) EXPECT_EQ(images[i]->atlasTag(), refs[i].first);
    for (const auto& [tag, sprite] : refs) {
      // The game binds these through its atlas loader: "UIAtlas/<tag>.spriteatlas", asset <tag>.
      const std::string bundle = "uiatlas/" + tag + ".spriteatlas.brund3d";
      EXPECT_NE(std::find(deps.begin(), deps.end(), bundle), deps.end()) << bundle;
      // Nothing is loaded at this point: the atlas is present only if Build brought it in as a
      // dependency of this or an earlier screen.
      auto atlasBundle = engine::AssetBundle::GetLoaded(bundle);
      ASSERT_NE(atlasBundle, nullptr);
      auto atlas = atlasBundle->LoadAsset<engine::SpriteAtlas>(tag);
      ASSERT_NE(atlas, nullptr);
      // A missing sprite does not end the loop, so one run reports all the missing names of a
      // screen.
      EXPECT_NE(atlas->GetSprite(sprite), nullptr) << sprite;
    }
  }
}

}  // namespace
}  // namespace quarle::tools
