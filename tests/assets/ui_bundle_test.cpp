// The UI root and a screen of the packed sample game, loaded from their bundles through the
// asset front: the start-up's UI stage end to end.

#include <gtest/gtest.h>

#include <fstream>

#include "assets/ui_mgr.h"
#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/ui_components.h"
#include "shell/app_setting.h"
#include "tests/assets/bundle_loader_fixture.h"
#include "ui/canvas_adaptive.h"
#include "ui/framework_ui_components.h"

namespace quarle::testing {
namespace {

using engine::Vector2;

constexpr const char* kRootBundle = "ui/uiroot.template.brund3d";

class UiBundleTest : public BundleLoaderTest {
 protected:
  // The sample game on its simulated device (a 1080 x 2340 phone with a notch of 100),
  // every bundle of its package registered by its streaming-assets URL as the version
  // check does, the canvas of its first scene and the UI manager bound to it.
  void SetUp() override {
    BundleLoaderTest::SetUp();
    const std::filesystem::path game = BuildDir() / "demo-game";
    const std::filesystem::path list = game / "StreamingAssets" / "Android" / AppSetting::ABFiles;
    ASSERT_TRUE(std::filesystem::exists(list)) << list;
    RestartPlayer(game.string());
    engine::RegisterUiComponents();
    RegisterFrameworkUiComponents();
    std::ifstream in(list);
    std::string line;
    std::getline(in, line);  // the resource version
    while (std::getline(in, line)) {
      const std::string file = line.substr(0, line.find('|'));
      if (!file.empty()) AssetBundleManager::assetBundleURL[file] = AppSetting::StreamingAssetsURL() + file;
    }
    engine::GameObject* canvas = engine::GameObject::Create("UICanvas", nullptr, engine::TransformKind::Rect);
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<engine::CanvasScaler>();
    canvas->AddComponent<CanvasAdaptive>();
    ui = UIMgr::Create();
    Mgr::UI = ui;
    ui->Initialize();
  }

  UIMgr* ui = nullptr;
};

TEST_F(UiBundleTest, TheSampleGamesUIRootLoadsFromItsBundleAndAScreenJoinsItsNode) {
  ASSERT_EQ(ui->canvasAdaptive->CutoutsHeight, 100);
  InitializeFront();
  auto root = Run([&] { return ui->InitializeUIRoot(); });
  ASSERT_TRUE(StepUntil([&] { return root->ended(); }));
  ASSERT_TRUE(root->done) << root->error;

  ASSERT_NE(ui->UIRoot.Get(), nullptr);
  EXPECT_EQ(ui->UIRoot->parent(), ui->canvas->transform());
  std::vector<std::string> names;
  for (const auto& [name, node] : ui->uiNodeList) {
    names.push_back(name);
    EXPECT_EQ(node->offsetMax(), Vector2(0, -100)) << name;
    EXPECT_EQ(node->offsetMin(), Vector2(0, 50)) << name;
  }
  EXPECT_EQ(names, (std::vector<std::string>{"UIBackground", "UIMain", "UIPopup", "UITips", "UITop"}));
  EXPECT_EQ(Count(kRootBundle), std::nullopt) << "the root's bundle is given back once the copy exists";

  auto login = Run([&] { return ui->LoadUI("Login/LoginUI", "UIMain"); });
  ASSERT_TRUE(StepUntil([&] { return login->ended(); }));
  ASSERT_TRUE(login->done) << login->error;
  engine::GameObject* screen = *login->value;
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->name(), "LoginUI(Clone)");
  EXPECT_EQ(screen->transform()->parent(), ui->GetUINode("UIMain"));
  EXPECT_EQ(screen->rectTransform()->offsetMax(), Vector2(0, 0));
  EXPECT_NE(screen->transform()->Find("Title"), nullptr);
  EXPECT_EQ(Count("ui/login/loginui.template.brund3d"), 1) << "a screen's bundle stays with the caller";
}

TEST_F(UiBundleTest, AnUnreadableUIRootBundleEndsTheStageWithTheLoadError) {
  AssetBundleManager::assetBundleURL[kRootBundle] = BaseUrl() + "nowhere.brund3d";
  InitializeFront();
  auto root = Run([&] { return ui->InitializeUIRoot(); });
  ASSERT_TRUE(StepUntil([&] { return root->ended(); }));
  EXPECT_FALSE(root->done);
  EXPECT_EQ(root->error, "The Object you want to instantiate is null.");
  EXPECT_TRUE(log.Contains("加载资源失败:ui/uiroot.template.brund3d  AssName:UIRoot"));
  EXPECT_EQ(ui->UIRoot.Get(), nullptr);
}

}  // namespace
}  // namespace quarle::testing
