// Loading screens under their layer nodes, and refreshing language texts.

#include <gtest/gtest.h>

#include "engine/ui/camera.h"
#include "tests/ui/ui_root_fixture.h"

namespace quarle::testing {
namespace {

using engine::GameObject;
using engine::Vector2;

// Loads screens through LoadUI from template documents that a test puts in `templates`, and checks
// where each copy ends up. A test starts the load as a task, steps frames until its outcome is
// done, then reads the result, the error, the recorded requests and the log. The set-up builds the
// UI root on a phone with a notch of 80, so the layer nodes are already inset before a screen
// joins them. The last test leaves loading aside and records the order in which language texts are
// refreshed.
class UiLoadTest : public UiRootTest {
 protected:
  void SetUp() override {
    UiRootTest::SetUp();
    SetDevice(Device(1080, 2340, 30, {{440, 2260, 200, 80}}));
    MakeUIMgr();
    BuildRoot();
    // Building the root requests UI/UIRoot itself; clearing the record lets a test compare
    // `requests` with its own loads alone.
    requests.clear();
  }
};

TEST_F(UiLoadTest, AScreenJoinsItsNodeAFrameAfterItsCopyExistsStretchedButNotRescaled) {
  templates["UI/Login/LoginUI"] = ScreenDocument("LoginUI");
  auto outcome = RunObject([this] { return ui->LoadUI("Login/LoginUI", "UIMain"); });
  // The path gets the prefix UI/ and the asset name is its last element, so Login/LoginUI is
  // requested as the asset LoginUI.
  EXPECT_EQ(requests, (std::vector<std::string>{"UI/Login/LoginUI|LoginUI"}));

  // The template is served: its copy is a root of the scene.
  ASSERT_TRUE(StepUntil([] { return GameObject::Find("LoginUI(Clone)") != nullptr; }, 5));
  GameObject* copy = GameObject::Find("LoginUI(Clone)");
  EXPECT_EQ(copy->parent(), nullptr);
  EXPECT_FALSE(outcome->done);

  Frame();  // a frame later it is placed
  ASSERT_TRUE(outcome->done);
  EXPECT_EQ(outcome->error, "");
  EXPECT_EQ(outcome->result, copy);
  EXPECT_EQ(copy->transform()->parent(), Node("UIMain"));
  engine::RectTransform* rect = copy->rectTransform();
  EXPECT_EQ(rect->anchorMin(), Vector2(0, 0));
  EXPECT_EQ(rect->anchorMax(), Vector2(1, 1));
  // The offsets are relative to the node, which already carries the insets of 80 and 40; zero here
  // means the screen is not inset a second time.
  EXPECT_EQ(rect->offsetMin(), Vector2(0, 0));
  EXPECT_EQ(rect->offsetMax(), Vector2(0, 0));
  EXPECT_EQ(rect->localScale(), engine::Vector3(0.5f, 0.5f, 1)) << "the scale is the screen's own";
  EXPECT_EQ(log.Count("未找到UI节点"), 0);
}

TEST_F(UiLoadTest, UnderACameraCanvasAScreenKeepsItsOwnScaleInsteadOfUndoingTheCanvas) {
  // The sample's canvas: 2340 screen pixels on an orthographic view 23.4 units high, so the
  // canvas is at scale 0.01. A screen joining its node with its world placement kept would
  // be a hundred times too large.
  GameObject* cameraObject = GameObject::Create("UICamera");
  auto* camera = cameraObject->AddComponent<engine::Camera>();
  camera->orthographic = true;
  // The size is half the height of the view: 2 * 11.7 = 23.4 units over 2340 pixels gives the
  // scale 0.01.
  camera->orthographicSize = 11.7f;
  ui->canvas->SetRenderMode(engine::RenderMode::ScreenSpaceCamera);
  ui->canvas->SetWorldCamera(camera);
  Frame();
  // Checked before the load because at a canvas scale of 1 keeping the world placement would not
  // change the local scale, and the test would prove nothing.
  ASSERT_NEAR(ui->canvas->transform()->localScale().x, 0.01f, 1e-6f);

  templates["UI/Login/LoginUI"] = ScreenDocument("LoginUI");
  auto outcome = RunObject([this] { return ui->LoadUI("Login/LoginUI", "UIMain"); });
  ASSERT_TRUE(StepUntil([&] { return outcome->done; }));
  ASSERT_NE(outcome->result, nullptr);
  engine::Transform* screen = outcome->result->transform();
  EXPECT_EQ(screen->localScale(), engine::Vector3(0.5f, 0.5f, 1));
  // The screen's own 0.5 times the canvas's 0.01.
  EXPECT_NEAR(screen->lossyScale().x, 0.005f, 1e-6f) << "the canvas's scale applies to the screen";
}

TEST_F(UiLoadTest, PathsOfSeveralFoldersNameTheAssetAfterTheLastElement) {
  templates["UI/Shop/Items/ShopUI"] = ScreenDocument("ShopUI");
  auto outcome = RunObject([this] { return ui->LoadUI("Shop/Items/ShopUI", "UITop"); });
  ASSERT_TRUE(StepUntil([&] { return outcome->done; }));
  EXPECT_EQ(requests, (std::vector<std::string>{"UI/Shop/Items/ShopUI|ShopUI"}));
  ASSERT_NE(outcome->result, nullptr);
  EXPECT_EQ(outcome->result->transform()->parent(), Node("UITop"));
}

TEST_F(UiLoadTest, TwoLoadsInFlightAttachTheirOwnCopies) {
  templates["UI/A"] = ScreenDocument("A");
  auto first = RunObject([this] { return ui->LoadUI("A", "UIMain"); });
  // Started while the first load is still running, from the same template but for another node, so
  // a copy or node name shared between the two tasks would show.
  auto second = RunObject([this] { return ui->LoadUI("A", "UITop"); });
  ASSERT_TRUE(StepUntil([&] { return first->done && second->done; }));
  ASSERT_NE(first->result, nullptr);
  ASSERT_NE(second->result, nullptr);
  EXPECT_NE(first->result, second->result);
  EXPECT_EQ(first->result->transform()->parent(), Node("UIMain"));
  EXPECT_EQ(second->result->transform()->parent(), Node("UITop"));
}

TEST_F(UiLoadTest, AnUnknownNodeLogsOnceAndTheScreenGoesUnderTheRoot) {
  templates["UI/A"] = ScreenDocument("A");
  auto first = RunObject([this] { return ui->LoadUI("A", "UINowhere"); });
  auto second = RunObject([this] { return ui->LoadUI("A", "UINowhere"); });
  ASSERT_TRUE(StepUntil([&] { return first->done && second->done; }));
  EXPECT_EQ(first->result->transform()->parent(), ui->UIRoot.Get());
  EXPECT_EQ(second->result->transform()->parent(), ui->UIRoot.Get());
  // The first miss remembers the name, so the second load gets the root without logging again.
  EXPECT_EQ(log.Count("未找到UI节点:UINowhere"), 1);
}

TEST_F(UiLoadTest, AMissingScreenTemplateEndsTheTaskWithTheLoadError) {
  auto outcome = RunObject([this] { return ui->LoadUI("Missing", "UIMain"); });
  ASSERT_TRUE(StepUntil([&] { return outcome->done; }));
  EXPECT_EQ(outcome->error, "The Object you want to instantiate is null.");
  EXPECT_EQ(outcome->result, nullptr);
}

TEST_F(UiLoadTest, ACopyDestroyedBeforeItIsPlacedEndsTheTaskWithAnError) {
  templates["UI/A"] = ScreenDocument("A");
  auto outcome = RunObject([this] { return ui->LoadUI("A", "UIMain"); });
  ASSERT_TRUE(StepUntil([] { return GameObject::Find("A(Clone)") != nullptr; }, 5));
  // The copy is placed a frame after it appears. Destroying it immediately, not at the end of a
  // frame, makes sure it is gone within that gap.
  engine::Object::DestroyImmediate(GameObject::Find("A(Clone)"));
  ASSERT_TRUE(StepUntil([&] { return outcome->done; }));
  EXPECT_EQ(outcome->error, "UIMgr.LoadUI: the copy of A is gone");
}

// A language text that records the order it is refreshed in.
class FakeLangText : public engine::ComponentOf<FakeLangText>, public ILangText {
 public:
  void Refresh() override { order->push_back(gameObject()->name()); }
  // Points at a list owned by the test. It has to be set before the first refresh, which writes
  // through it.
  std::vector<std::string>* order = nullptr;
};

TEST_F(UiLoadTest, RefreshLangRefreshesActiveTextsUnderTheCanvasLastFirst) {
  std::vector<std::string> order;
  auto add = [&](const char* name, engine::Transform* parent) {
    GameObject* o = GameObject::Create(name, parent, engine::TransformKind::Rect);
    o->AddComponent<FakeLangText>()->order = &order;
    return o;
  };
  add("Title", Node("UIMain"));
  GameObject* hidden = add("Hidden", Node("UIMain"));
  add("Hint", Node("UITop"));
  add("Elsewhere", nullptr);  // not under the canvas
  hidden->SetActive(false);
  ui->RefreshLang();
  // Title was added first but is refreshed last. Hidden is left out because it is inactive,
  // Elsewhere because it has no parent under the canvas.
  EXPECT_EQ(order, (std::vector<std::string>{"Hint", "Title"}));
}

}  // namespace
}  // namespace quarle::testing
