// The UI root: binding the canvas, loading the root under it, registering and padding its
// layer nodes, node look-up and background padding.

#include <gtest/gtest.h>

#include "engine/ui/camera.h"
#include "tests/ui/ui_root_fixture.h"

namespace quarle::testing {
namespace {

using engine::Rect;
using engine::Vector2;

// Takes the UI manager through its stages: Initialize finds the canvas object, InitializeUIRoot
// loads the root under it and registers its layer nodes in `uiNodeList`, and the padding step
// insets those nodes by the cutout heights. The first tests make the canvas by hand; the later
// ones let the fixture make the manager, after setting the device where the cutout matters.
// Look-ups add to the same `uiNodeList`, so a name missed earlier is still there when padding runs
// again. Failures inside the root's task arrive as its error text, while Initialize throws.
TEST_F(UiRootTest, InitializeBindsTheUICanvasAndKeepsItAcrossSceneLoads) {
  engine::GameObject* camera = engine::GameObject::Create("UICamera");
  engine::Camera* cam = camera->AddComponent<engine::Camera>();
  engine::GameObject* canvasObject = MakeUICanvas();
  canvasObject->GetComponent<engine::Canvas>()->SetRenderMode(engine::RenderMode::ScreenSpaceCamera);
  canvasObject->GetComponent<engine::Canvas>()->SetWorldCamera(cam);
  UIMgr* mgr = UIMgr::Create();
  Mgr::UI = mgr;
  mgr->Initialize();
  EXPECT_EQ(mgr->canvas.Get(), canvasObject->GetComponent<engine::Canvas>());
  EXPECT_EQ(mgr->UICamera.Get(), cam);
  EXPECT_EQ(mgr->canvasAdaptive.Get(), canvasObject->GetComponent<CanvasAdaptive>());
  EXPECT_TRUE(canvasObject->persistent());
  // Loads a scene with no objects of its own, so a UICanvas found afterwards can only be the one
  // that was kept.
  player->scene().Load(nlohmann::json::parse(R"({"name": "Next", "objects": []})"));
  EXPECT_EQ(engine::GameObject::Find("UICanvas"), canvasObject);
}

TEST_F(UiRootTest, InitializeFailsWithoutACanvasObject) {
  UIMgr* mgr = UIMgr::Create();
  Mgr::UI = mgr;
  EXPECT_THROW(mgr->Initialize(), std::runtime_error) << "no UICanvas";
  engine::GameObject::Create("UICanvas", nullptr, engine::TransformKind::Rect);
  // The same manager tries again and now finds the object, but the name alone is not enough: it
  // also needs the Canvas component.
  EXPECT_THROW(mgr->Initialize(), std::runtime_error) << "UICanvas without a canvas";
}

// A device and the insets expected on it. `bottom` is half of `top` in whole numbers, so 81 gives
// 40.
struct PaddingCase {
  const char* name;
  DeviceSetup device;
  int top;
  int bottom;
};

TEST_F(UiRootTest, TheRootFillsTheCanvasAndItsActiveUINodesArePaddedByTheCutoutHeights) {
  // The height of a cutout is its last number. 81.7 is cut to 81, and 120 is over the cap, giving
  // 100 and 50. With no cutout from the screen, the one the window reports counts on API 28 but
  // not on API 27.
  const PaddingCase cases[] = {
      {"no cutout", Device(1080, 1920, 30, {}), 0, 0},
      {"one notch of 80", Device(1080, 2340, 30, {{440, 2260, 200, 80}}), 80, 40},
      {"an odd height rounds the bottom down", Device(1080, 2340, 30, {{440, 2259, 200, 81.7f}}), 81, 40},
      {"a tall hole is capped at 100", Device(1080, 2340, 30, {{440, 2260, 200, 80}, {900, 2220, 60, 120}}),
       100, 50},
      {"only the window reports it (API 28)", Device(1080, 2340, 28, {}, {{{440, 2250, 200, 90}}}), 90, 45},
      {"only the window reports it, but API 27", Device(1080, 2340, 27, {}, {{{440, 2250, 200, 90}}}), 0, 0},
  };
  for (const PaddingCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case needs a fresh scene and manager, so the fixture is restarted by hand. The test's
    // own set-up is discarded by the first pass, and the last case is left to the regular
    // tear-down.
    TearDown();
    SetUp();
    SetDevice(c.device);
    MakeUIMgr();
    BuildRoot();

    engine::RectTransform* root = ui->UIRoot.Get();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->gameObject()->name(), "UIRoot(Clone)");
    EXPECT_EQ(root->parent(), ui->canvas->transform());
    EXPECT_EQ(root->anchorMin(), Vector2(0, 0));
    EXPECT_EQ(root->anchorMax(), Vector2(1, 1));
    EXPECT_EQ(root->offsetMin(), Vector2(0, 0));
    EXPECT_EQ(root->offsetMax(), Vector2(0, 0));
    EXPECT_EQ(root->localScale(), engine::Vector3(1, 1, 1));

    std::vector<std::string> names;
    for (const auto& [name, node] : ui->uiNodeList) names.push_back(name);
    // The list is compared in order, so the loop over `uiNodeList` has to give the names
    // alphabetically.
    EXPECT_EQ(names, (std::vector<std::string>{"UIBackground", "UIInner", "UIMain", "UITop"}))
        << "nodes start with \"UI\", nested ones too; inactive ones and the root are left out";
    for (const auto& [name, node] : ui->uiNodeList) {
      // A negative top offset pulls the upper edge down and a positive bottom offset lifts the
      // lower edge: a notch of 80 gives -80 and 40.
      EXPECT_EQ(node->offsetMax(), Vector2(0, static_cast<float>(-c.top))) << name;
      EXPECT_EQ(node->offsetMin(), Vector2(0, static_cast<float>(c.bottom))) << name;
    }
    EXPECT_EQ(requests, (std::vector<std::string>{"UI/UIRoot|UIRoot"}));
    EXPECT_EQ(released, (std::vector<std::string>{"UI/UIRoot"})) << "the root's bundle is given back at once";
    EXPECT_TRUE(log.Contains("InitializeUIRoot..."));
  }
}

TEST_F(UiRootTest, ADuplicateNodeNameEndsTheTaskAndLeavesTheNodesUnpadded) {
  // The notch makes the later zeros meaningful: had the padding run, the top offset would be -80.
  SetDevice(Device(1080, 2340, 30, {{440, 2260, 200, 80}}));
  MakeUIMgr();
  // The index relies on the order of the children in the fixture's root template.
  templates["UI/UIRoot"]["children"][4]["name"] = "UIMain";  // UITop becomes a second UIMain
  Frame();
  auto outcome = Run([this] { return ui->InitializeUIRoot(); });
  ASSERT_TRUE(StepUntil([&] { return outcome->done; }));
  EXPECT_EQ(outcome->error, "An item with the same key has already been added. Key: UIMain");
  // The nodes met before the duplicate are registered, but the padding step never ran.
  ASSERT_NE(Node("UIMain"), nullptr);
  EXPECT_EQ(Node("UIMain")->offsetMax(), Vector2(0, 0));
  EXPECT_EQ(Node("UIBackground")->offsetMax(), Vector2(0, 0));
}

TEST_F(UiRootTest, AMissingRootTemplateEndsTheTaskWithTheLoadError) {
  MakeUIMgr();
  templates.clear();
  Frame();
  auto outcome = Run([this] { return ui->InitializeUIRoot(); });
  ASSERT_TRUE(StepUntil([&] { return outcome->done; }));
  EXPECT_EQ(outcome->error, "The Object you want to instantiate is null.");
  // The task ends before a root is bound, so nothing is registered either.
  EXPECT_EQ(ui->UIRoot.Get(), nullptr);
  EXPECT_TRUE(ui->uiNodeList.empty());
}

TEST_F(UiRootTest, GetUINodeFindsChildrenByPathAndRemembersEveryName) {
  MakeUIMgr();
  BuildRoot();
  engine::RectTransform* root = ui->UIRoot.Get();

  // Decor lacks the UI prefix, so loading the root did not register it; this call finds it as a
  // child and adds it.
  engine::RectTransform* decor = ui->GetUINode("Decor");
  ASSERT_NE(decor, nullptr);
  EXPECT_EQ(decor->gameObject()->name(), "Decor");
  engine::RectTransform* panel = ui->GetUINode("UIMain/Panel");
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->gameObject()->name(), "Panel");
  EXPECT_EQ(ui->GetUINode("Panel"), root) << "only direct children of the root are found by name";
  EXPECT_EQ(log.Count("未找到UI节点:"), 1);

  // Drops the line logged for Panel, so the count below covers Nope alone.
  log.Clear();
  EXPECT_EQ(ui->GetUINode("Nope"), root);
  EXPECT_EQ(ui->GetUINode("Nope"), root);
  EXPECT_EQ(log.Lines(engine::LogType::Error).size(), 1u);
  EXPECT_TRUE(log.Contains("未找到UI节点:Nope"));
  EXPECT_EQ(ui->uiNodeList.count("Decor"), 1u);
  // The miss is stored as well, with the root as its node. That saves the second log line, but the
  // list may now hold the root itself.
  EXPECT_EQ(ui->uiNodeList.count("Nope"), 1u);
}

TEST_F(UiRootTest, PaddingSkipsTheRootWhenAMissingNameStandsForIt) {
  SetDevice(Device(1080, 2340, 30, {{440, 2260, 200, 80}}));
  MakeUIMgr();
  BuildRoot();
  ui->GetUINode("Typo");  // remembered as the root
  // The nodes were already padded once while the root was built. UIMain staying at -80 and not
  // reaching -160 shows that the offsets are set, not added.
  ui->SetNodePadding();
  EXPECT_EQ(ui->UIRoot->offsetMax(), Vector2(0, 0)) << "a padded root would inset every node twice";
  EXPECT_EQ(ui->UIRoot->offsetMin(), Vector2(0, 0));
  EXPECT_EQ(Node("UIMain")->offsetMax(), Vector2(0, -80));
}

TEST_F(UiRootTest, SetUIBgPaddingStretchesABackgroundBackOverTheInsets) {
  SetDevice(Device(1080, 2340, 30, {{440, 2260, 200, 80}}));
  MakeUIMgr();
  BuildRoot();
  ui->SetUIBgPadding(nullptr);  // nothing to do
  engine::GameObject* bg = engine::GameObject::Create("Bg", Node("UIMain"), engine::TransformKind::Rect);
  bg->rectTransform()->SetAnchorMin({0, 0});
  bg->rectTransform()->SetAnchorMax({1, 1});
  // Offsets other than zero show that the old values are replaced, the horizontal one included.
  bg->rectTransform()->SetOffsetMin({12, 12});
  ui->SetUIBgPadding(bg->rectTransform());
  // UIMain is inset by 80 at the top and 40 at the bottom; the opposite offsets bring the
  // background back to the edges of the root.
  EXPECT_EQ(bg->rectTransform()->offsetMax(), Vector2(0, 80));
  EXPECT_EQ(bg->rectTransform()->offsetMin(), Vector2(0, -40));
}

}  // namespace
}  // namespace quarle::testing
