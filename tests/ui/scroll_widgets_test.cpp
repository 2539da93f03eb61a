/*
 * Feeds simulated touches and frames to the scrolling and turning widgets, then compares
 * positions, rotations, callback lists and texture rectangles. A gesture runs as Press, one or
 * more MoveTo calls and Lift, and the expected turn of a move is worked out from the pixels since
 * the previous one. The scroll tests record callbacks by name in a shared list, cleared between
 * stages, so both presence and order can be checked.
 */
#include <string>
#include <vector>

#include "assets/ui_mgr.h"
#include "engine/ui/box_collider.h"
#include "engine/ui/camera.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/transform_space.h"
#include "shell/mgr.h"
#include "tests/ui/pointer_input_fixture.h"
#include "ui/custom_scroll.h"
#include "ui/image_scrol.h"
#include "ui/image_scroll.h"
#include "ui/model_scrol.h"

namespace quarle::testing {
namespace {

using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

void ExpectNear(Quaternion a, Quaternion b) {
  // q and -q are the same turn.
  const float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  // For unit quaternions the dot product is the cosine of half the angle between them, so the
  // tolerance of 1e-5 lets turns up to about half a degree apart pass.
  EXPECT_NEAR(std::fabs(dot), 1, 1e-5f) << a.x << " " << a.y << " " << a.z << " " << a.w;
}

class CustomScrollTest : public PointerInputTest {
 protected:
  CustomScrollTest() {
    engine::GameObject* view = Element("view", {400, 400});
    scroll = view->AddComponent<CustomScroll>();
    // Content 800 units larger than the view on both axes leaves room for drags of 60 and 40
    // without reaching an edge.
    content = MakeRect("content", view, {1200, 1200})->rectTransform();
    scroll->SetContent(content);
    scroll->DragAction = [this] { calls.push_back("drag"); };
    scroll->ZoomAction = [this] { calls.push_back("zoom"); };
    scroll->UpdateAction = [this] { calls.push_back("update"); };
    scroll->BGMoveAction = [this] { calls.push_back("bg"); };
  }
  // The registry outlives the test, so a manager put there must not be left for the next one.
  ~CustomScrollTest() override { Mgr::UI = nullptr; }
  CustomScroll* scroll;
  engine::RectTransform* content;
  std::vector<std::string> calls;
};

TEST_F(CustomScrollTest, TheCallbacksRunEachFrameAndALockKeepsAllButTheBackgroundMove) {
  Step();
  EXPECT_EQ(calls, (std::vector<std::string>{"drag", "zoom", "update", "bg"}));
  calls.clear();
  scroll->SetEnableZoom(false);
  Step();
  EXPECT_EQ(calls, (std::vector<std::string>{"drag", "update", "bg"}));
  calls.clear();
  // Zoom is still off from the stage before, so it is the lock that removes drag and update here.
  scroll->IsLock = true;
  Step();
  EXPECT_EQ(calls, std::vector<std::string>{"bg"});
}

TEST_F(CustomScrollTest, TurningDragOffStopsTheScrollViewOnBothAxesAndItsCallback) {
  // The drag starts where it passed the drag threshold: the second move moves the content.
  Press();
  MoveTo(kCentre + Vector2{30, 20});
  MoveTo(kCentre + Vector2{90, 60});
  // (90, 60) less (30, 20), the point where the drag began.
  EXPECT_EQ(content->anchoredPosition(), (Vector2{60, 40}));
  Lift(kCentre + Vector2{90, 60});

  content->SetAnchoredPosition({});
  // Clears what speed the first drag left, so that movement seen below could come only from the
  // second.
  scroll->StopMovement();
  scroll->SetEnableDrag(false);
  EXPECT_FALSE(scroll->horizontal);
  EXPECT_FALSE(scroll->vertical);
  calls.clear();
  Press();
  MoveTo(kCentre + Vector2{30, 20});
  MoveTo(kCentre + Vector2{90, 60});
  Lift(kCentre + Vector2{90, 60});
  Steps(10);
  EXPECT_EQ(content->anchoredPosition(), (Vector2{0, 0}));
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "drag"), 0);
}

TEST_F(CustomScrollTest, TheScreenSizeFollowsTheUiRootsReferenceWidthAndTheScreensAspect) {
  // 720 wide at the screen's aspect: 720 * 2400 / 1080 = 1600. The reference height of 1280 plays
  // no part.
  SetScreen(1080, 2400);
  engine::GameObject* root = engine::GameObject::Create("UICanvas", nullptr, engine::TransformKind::Rect);
  root->AddComponent<engine::Canvas>();
  root->AddComponent<engine::CanvasScaler>()->SetReferenceResolution({720, 1280});
  Mgr::UI = UIMgr::Create();
  Mgr::UI->Initialize();
  engine::GameObject* view = Element("map", {100, 100});
  EXPECT_EQ(view->AddComponent<CustomScroll>()->screenSize, (Vector2{720, 1600}));
  Mgr::UI = nullptr;
  EXPECT_EQ(Element("alone")->AddComponent<CustomScroll>()->screenSize, (Vector2{0, 0})) << "no UI root";
}

TEST_F(PointerInputTest, DraggingAPictureTurnsItsTargetAboutTheParentsAxes) {
  engine::GameObject* pad = Element("pad");
  auto* scrol = pad->AddComponent<ImageScrol>();
  engine::Transform* model = engine::GameObject::Create("model")->transform();
  // Tipped by 90 degrees so that the model's own y axis no longer matches the parent's; a turn
  // about the wrong one would show.
  model->SetLocalEulerAngles({90, 0, 0});
  const Quaternion start = model->localRotation();
  scrol->Target = model;
  scrol->speed = 2;
  scrol->Horizontal = true;
  Press();
  MoveTo(kCentre + Vector2{15, 0});  // 15 pixels: one drag event of 15
  ExpectNear(model->localRotation(), Quaternion::AngleAxis(-30, {0, 1, 0}) * start);
  scrol->Horizontal = false;
  scrol->Vertical = true;
  // Only y changes since the last move, by 5 pixels: at speed 2 that is 10 degrees, multiplied on
  // the left because the turn is about the parent's axis.
  MoveTo(kCentre + Vector2{15, 5});
  ExpectNear(model->localRotation(),
             Quaternion::AngleAxis(10, {1, 0, 0}) * Quaternion::AngleAxis(-30, {0, 1, 0}) * start);
  Lift(kCentre + Vector2{15, 5});
}

class ModelScrolTest : public PointerInputTest {
 protected:
  ModelScrolTest() {
    engine::GameObject* cam = engine::GameObject::Create("Main Camera");
    cam->transform()->SetLocalPosition({0, 0, -10});
    auto* camera = cam->AddComponent<engine::Camera>();
    camera->mainCamera = true;
    camera->orthographic = true;
    model = engine::GameObject::Create("model");
    model->AddComponent<engine::BoxCollider>()->size = {2, 2, 2};
    scrol = model->AddComponent<ModelScrol>();
    scrol->Horizontal = scrol->Vertical = true;
  }
  engine::GameObject* model;
  ModelScrol* scrol;
};

TEST_F(ModelScrolTest, APressOnTheModelLetsOneFingerTurnItAboutTheWorldsAxes) {
  Press();  // the screen centre shows the model
  EXPECT_TRUE(scrol->inmod);
  // 20 pixels give 3 degrees, 0.15 a pixel; the 10 pixels upward below give 1.5 about x.
  MoveTo(kCentre + Vector2{20, 0});
  ExpectNear(model->transform()->rotation(), Quaternion::AngleAxis(3, {0, -1, 0}));
  MoveTo(kCentre + Vector2{20, 10});
  ExpectNear(model->transform()->rotation(),
             Quaternion::AngleAxis(1.5f, {1, 0, 0}) * Quaternion::AngleAxis(3, {0, -1, 0}));
  const Quaternion before = model->transform()->rotation();
  Finger(engine::TouchPhase::Began, {100, 100}, 1);  // a second finger: no turn
  MoveTo(kCentre + Vector2{80, 10});
  ExpectNear(model->transform()->rotation(), before);
  Finger(engine::TouchPhase::Ended, {100, 100}, 1);
  Lift(kCentre + Vector2{80, 10});
  Step();
  EXPECT_FALSE(scrol->inmod) << "no finger left";
}

TEST_F(ModelScrolTest, ADragThatStartedOffTheModelDoesNotTurnIt) {
  // Where the press lands decides, not where the finger goes later.
  Press({50, 50});
  MoveTo({500, 500});
  MoveTo({560, 540});
  Lift({560, 540});
  ExpectNear(model->transform()->rotation(), Quaternion::identity());
}

TEST_F(PointerInputTest, AScrollingTextureMovesItsRectangleBySpeedTimesFrameTime) {
  engine::GameObject* sky = Element("sky");
  auto* image = sky->AddComponent<engine::RawImage>();
  image->SetUVRect({0.25f, 0, 2, 1});
  sky->AddComponent<ImageScroll>()->speed = 0.5f;
  Step();
  Steps(3);
  // The first Step counts too: 1 + 3 = 4 frames, added to the starting 0.25 rather than replacing
  // it.
  EXPECT_EQ(image->uvRect(), (engine::Rect{0.25f + 4 * 0.5f * kStep, 0, 2, 1}));
}

}  // namespace
}  // namespace quarle::testing
