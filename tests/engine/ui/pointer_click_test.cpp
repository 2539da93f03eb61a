// Scripted clicks: they land on the centre of the object as its canvas's camera shows it and
// go through the event system's raycast like any touch.

#include "engine/ui/pointer_click.h"

#include <functional>
#include <string>

#include "engine/ui/button.h"
#include "engine/ui/camera.h"
#include "engine/ui/event_system.h"
#include "tests/engine/ui/ui_test_support.h"

namespace quarle::engine::testing {
namespace {

// Fixture for clicks on a portrait screen of 1080 x 1920, whose centre (540, 960) is the zero
// point of positions on the canvas. Its helpers build the event system, the canvases and the
// buttons, and Click runs one whole aim, queue and frame cycle.
class PointerClickTest : public UiTest {
 protected:
  PointerClickTest() { SetScreen(1080, 1920); }

  GameObject* MakeEventSystem() {
    GameObject* o = GameObject::Create("EventSystem");
    o->AddComponent<EventSystem>();
    return o;
  }
  // A camera canvas as the sample game's first scene has one.
  GameObject* MakeCameraCanvas() {
    GameObject* camObject = GameObject::Create("UICamera");
    // The camera stands away from the origin, so the aim has to take its position into account to
    // find the button.
    camObject->transform()->SetLocalPosition({3, -4, -50});
    auto* cam = camObject->AddComponent<Camera>();
    cam->orthographic = true;
    cam->orthographicSize = 11.7f;
    GameObject* root = MakeCanvas("UICanvas");
    auto* canvas = root->GetComponent<Canvas>();
    canvas->SetRenderMode(RenderMode::ScreenSpaceCamera);
    canvas->SetPlaneDistance(100);
    canvas->SetWorldCamera(cam);
    return root;
  }
  // The counter is borrowed and must outlive the button, as the listener writes through the
  // pointer. The Image gives the button a graphic that the raycast can hit.
  Button* MakeButton(const char* name, GameObject* parent, Vector2 size, Vector2 position, int* clicks) {
    GameObject* o = MakeRect(name, parent, size, position);
    o->AddComponent<Image>();
    auto* button = o->AddComponent<Button>();
    button->onClick.AddListener([clicks] { ++*clicks; });
    return button;
  }
  // Aims at `target`, queues the click and runs the frame that takes it.
  PointerClick::Aim Click(GameObject* target) {
    // The aim is worked out before the frame runs, so it describes the scene as it was when the
    // click was queued.
    const PointerClick::Aim aim = PointerClick::AimAt(*target);
    PointerClick::Queue(aim);
    Frame();
    return aim;
  }
};

TEST_F(PointerClickTest, AClickReachesTheButtonUnderTheCentreOnOverlayAndCameraCanvases) {
  for (const bool cameraCanvas : {false, true}) {
    SCOPED_TRACE(cameraCanvas ? "camera canvas" : "overlay canvas");
    // Both canvas kinds run in one test, so the scene is emptied first; the event system goes with
    // it and is made again.
    player.scene().Clear();
    MakeEventSystem();
    GameObject* canvas = cameraCanvas ? MakeCameraCanvas() : MakeCanvas("UICanvas");
    int left = 0, right = 0;
    MakeButton("left", canvas, {200, 100}, {-300, 500}, &left);
    Button* target = MakeButton("right", canvas, {200, 100}, {300, -700}, &right);
    // Gives the new canvas a frame before anything is aimed at.
    Frame();
    const PointerClick::Aim aim = Click(target->gameObject());
    EXPECT_TRUE(aim.ReachesTarget());
    EXPECT_EQ(right, 1);
    EXPECT_EQ(left, 0);
    // Positions count from the screen's centre with y up, so (300, -700) lands at (840, 260),
    // within a pixel.
    EXPECT_NEAR(aim.screenPoint.x, 540 + 300, 1.0f) << "the canvas covers the screen";
    EXPECT_NEAR(aim.screenPoint.y, 960 - 700, 1.0f);
  }
}

TEST_F(PointerClickTest, ACoveringPanelTakesTheClickAndAChildLabelPassesItUp) {
  MakeEventSystem();
  GameObject* canvas = MakeCanvas();
  int clicks = 0;
  Button* button = MakeButton("button", canvas, {300, 120}, {}, &clicks);
  MakeRect("label", button->gameObject(), {200, 60})->AddComponent<Image>();
  Frame();
  const PointerClick::Aim through = Click(button->gameObject());
  // The raycast stops at the topmost graphic, so the hit is the label although the aim was at the
  // button.
  EXPECT_EQ(through.hit.Get()->name(), "label");
  EXPECT_TRUE(through.ReachesTarget()) << "the label's events bubble up to the button";
  EXPECT_EQ(clicks, 1);

  // Created after the button under the same canvas, so it is drawn later and covers the whole
  // screen.
  MakeRect("panel", canvas, {1080, 1920})->AddComponent<Image>();
  // The click is queued even though the aim misses, so the unchanged counter below shows what a
  // blocked press does.
  const PointerClick::Aim covered = Click(button->gameObject());
  EXPECT_EQ(covered.hit.Get()->name(), "panel");
  EXPECT_FALSE(covered.ReachesTarget());
  EXPECT_EQ(clicks, 1) << "the panel is drawn on top and takes the press";
}

// Each case builds a scene that AimAt must refuse with a std::runtime_error, and names a piece of
// the expected message. The rest of each scene is kept valid, so that one reason applies.
TEST_F(PointerClickTest, AClickThatCannotBeMadeSaysWhy) {
  struct Case {
    const char* name;
    std::function<GameObject*()> make;
    const char* why;
  };
  const Case cases[] = {
      {"no event system",
       [this] {
         return MakeRect("b", MakeCanvas(), {10, 10});
       },
       "no enabled event system takes pointer input"},
      {"inactive",
       [this] {
         MakeEventSystem();
         GameObject* o = MakeRect("b", MakeCanvas(), {10, 10});
         o->SetActive(false);
         return o;
       },
       "the object is inactive"},
      {"not a UI object",
       [this] {
         MakeEventSystem();
         // Created with the default transform kind, so it lies under a canvas but has no
         // rectangle.
         return GameObject::Create("plain", MakeCanvas()->transform());
       },
       "no rectangle transform"},
      {"under no canvas",
       [this] {
         MakeEventSystem();
         // The reverse case: it has a rectangle, but no parent and so no canvas.
         return GameObject::Create("loose", nullptr, TransformKind::Rect);
       },
       "under no enabled canvas"},
      {"off the screen",
       [this] {
         MakeEventSystem();
         // An x of 2000 from the centre is 540 + 2000 = 2540, far beyond the width of 1080.
         return MakeRect("b", MakeCanvas(), {10, 10}, {2000, 0});
       },
       "lies off the screen"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    player.scene().Clear();
    GameObject* target = c.make();
    Frame();
    try {
      PointerClick::AimAt(*target);
      // Reached when AimAt returns normally. It records the failure without leaving the loop, so
      // the remaining cases still run.
      ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.why), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace quarle::engine::testing
