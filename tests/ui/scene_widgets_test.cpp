/*
 * Builds small scenes of cameras, canvases and images, lets the widgets act on them, and reads the
 * outcome back from transforms, active flags, sorting orders and sprites. Most tests rest on the
 * shared pointer fixture: they build objects, set fields, step frames and then compare. The
 * polygon camera test makes its own player instead, as its numbers depend on a 1000 by 1000
 * screen.
 */
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/camera.h"
#include "engine/ui/polygon_collider_2d.h"
#include "engine/ui/renderer.h"
#include "engine/ui/sprite_renderer.h"
#include "engine/ui/transform_space.h"
#include "tests/ui/pointer_input_fixture.h"
#include "ui/contry_click.h"
#include "ui/event_listener.h"
#include "ui/image_sprite_index.h"
#include "ui/look_at_camera.h"
#include "ui/non_rectangular_button_image.h"
#include "ui/ui_effect_sort.h"
#include "ui/ui_polygon_image.h"

namespace quarle::testing {
namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

GameObject* MainCamera(Vector3 at) {
  GameObject* o = GameObject::Create("Main Camera");
  o->transform()->SetLocalPosition(at);
  o->AddComponent<engine::Camera>()->mainCamera = true;
  return o;
}

TEST_F(PointerInputTest, AnElementKeepsFacingTheMainCameraAsItMoves) {
  GameObject* cam = MainCamera({0, 0, -10});
  GameObject* board = GameObject::Create("board");
  board->SetActive(false);  // the main camera is looked for when the component awakes
  board->transform()->SetLocalPosition({3, 0, 0});
  board->AddComponent<LookAtCamera>()->IsLootAtMain = true;
  board->SetActive(true);
  Step();
  // Reads both positions afresh at each call, so the same check serves before and after the camera
  // moves; 0 degrees means the board's forward axis points straight at the camera.
  auto facing = [&] {
    const Vector3 to = cam->transform()->position() - board->transform()->position();
    return engine::Angle(engine::Forward(*board->transform()), to);
  };
  EXPECT_NEAR(facing(), 0, 1e-3f);
  cam->transform()->SetLocalPosition({-4, 6, 2});
  Step();
  EXPECT_NEAR(facing(), 0, 1e-3f);
  // The test never assigns a target: the component has to find the main camera by itself.
  EXPECT_EQ(board->GetComponent<LookAtCamera>()->target.Get(), cam->transform());
}

class ContryClickTest : public PointerInputTest {
 protected:
  // The globe at the origin, the camera on its -z side, markers on a sphere of radius 5 at
  // the given angles from the camera's direction (turned about the y axis).
  ContryClickTest() {
    cam = MainCamera({0, 0, -20});
    globe = GameObject::Create("earth");
    globe->transform()->SetLocalPosition({0, 0, 0});
    // 14.9 and 15 sit on either side of the limit, which pins it down as exclusive; 40 is far
    // enough out to need a turn of the globe.
    for (float degrees : {0.0f, 14.9f, 15.0f, 40.0f}) {
      GameObject* m = GameObject::Create(std::to_string(degrees), globe->transform());
      m->transform()->SetLocalPosition(Quaternion::AngleAxis(degrees, {0, 1, 0}) * Vector3{0, 0, -5});
      markers.push_back(m);
    }
    // Added after the markers: the first test expects all four to be listed and hidden before any
    // frame is stepped, so they must be children by now.
    click = globe->AddComponent<ContryClick>();
    click->cam = cam->transform();
    // The camera starts at z -20 and glides to z -10 on the same axis, so its direction from the
    // globe stays the same on the way.
    click->earthStartPos = {0, 0, -10};
  }
  // One digit per marker in the order they were made, 1 for active: "0001" means only the 40
  // degree marker is shown.
  std::string Shown() const {
    std::string s;
    for (const GameObject* m : markers) s += m->activeSelf() ? '1' : '0';
    return s;
  }
  GameObject* cam;
  GameObject* globe;
  std::vector<GameObject*> markers;
  ContryClick* click;
};

TEST_F(ContryClickTest, MarkersStartHiddenAndShowOnlyWithinFifteenDegreesOfTheCamera) {
  EXPECT_EQ(Shown(), "0000") << "hidden at creation";
  ASSERT_EQ(click->levelList.size(), 4u);
  EXPECT_EQ(click->levelList[1].Get(), markers[1]);
  Step();
  EXPECT_EQ(Shown(), "1100") << "14.9 degrees is shown, 15 is not";
  // Turning by -40 puts the markers at -40, -25.1, -25 and 0 degrees from the camera's direction,
  // so the first two have to be hidden again as the last appears.
  globe->transform()->SetLocalEulerAngles(
      {0, -40, 0});  // the globe turns: the 40 degree marker faces the camera
  Step();
  EXPECT_EQ(Shown(), "0001");
}

TEST_F(ContryClickTest, TheCameraGlidesToItsStartPositionInOneSecond) {
  Steps(8);
  const float halfway = cam->transform()->localPosition().z;
  EXPECT_GT(halfway, -20);
  EXPECT_LT(halfway, -10);
  Steps(9);
  EXPECT_EQ(cam->transform()->localPosition(), (Vector3{0, 0, -10}));
}

TEST_F(PointerInputTest, EffectsAreSortedAboveTheirCanvasUntilAnOrderIsSet) {
  canvas->GetComponent<engine::Canvas>()->SetSortingOrder(5);
  GameObject* panel = MakeRect("panel", canvas, {100, 100});
  auto* own = panel->AddComponent<engine::MeshRenderer>();
  auto* spark = GameObject::Create("spark", panel->transform())->AddComponent<engine::SpriteRenderer>();
  GameObject* hidden = GameObject::Create("hidden", panel->transform());
  auto* off = hidden->AddComponent<engine::MeshRenderer>();
  hidden->SetActive(false);
  auto* sort = panel->AddComponent<UIEffectSort>();
  Step();
  EXPECT_EQ(sort->Order, 6);
  EXPECT_EQ(own->sortingOrder, 6);
  EXPECT_EQ(spark->sortingOrder, 6);
  EXPECT_EQ(off->sortingOrder, 0) << "inactive renderers are left alone";

  sort->SetOrder(20);
  // Were the order still automatic, one above the canvas, the 9 would make it 10 on the next
  // Start; 20 shows that SetOrder switched that off.
  canvas->GetComponent<engine::Canvas>()->SetSortingOrder(9);
  sort->Start();  // sorting again keeps the order that was set
  EXPECT_FALSE(sort->IsAutoOrder);
  EXPECT_EQ(own->sortingOrder, 20);
  EXPECT_EQ(spark->sortingOrder, 20);
}

// A button under a triangular hit area; only points inside the triangle reach the area.
template <typename Area>
class PolygonAreaTest : public PointerInputTest {
 protected:
  // The back button is made first so that the shape lies above it and gets the first chance at a
  // tap. The collider goes on after the area, so the area can't rely on finding it at the moment
  // it is added.
  PolygonAreaTest() {
    GameObject* back = Element("back", {400, 400});
    EventListener::Get(back)->onClick = [this](engine::PointerEventData&) { clicks.push_back("back"); };
    GameObject* shape = MakeRect("shape", canvas, {400, 400});
    area = shape->AddComponent<Area>();
    // The lower-left half of the square, in the element's own space (its centre is 0, 0).
    shape->AddComponent<engine::PolygonCollider2D>()->points = {{-200, -200}, {200, -200}, {-200, 200}};
    EventListener::Get(shape)->onClick = [this](engine::PointerEventData&) { clicks.push_back("shape"); };
  }
  void Tap(Vector2 at) {
    Press(at);
    Lift(at);
  }
  Area* area;
  std::vector<std::string> clicks;
};

using AreaTypes = ::testing::Types<UIPolygonImage, NonRectangularButtonImage>;
TYPED_TEST_SUITE(PolygonAreaTest, AreaTypes);

// The triangle's long side lies on x + y = 0 in the element's space: an offset of (-100, -100)
// from the centre sums to -200 and is inside, (100, 100) sums to 200 and is outside. Inherited
// members need this-> because the base class depends on the type parameter.
TYPED_TEST(PolygonAreaTest, OnlyPointsInsideThePolygonHitTheAreaOthersReachWhatLiesBehind) {
  this->Tap({400, 400});  // lower left: inside
  this->Tap({600, 600});  // upper right: outside, the button behind takes it
  EXPECT_EQ(this->clicks, (std::vector<std::string>{"shape", "back"}));
  EXPECT_TRUE(this->area->mesh().vertices.empty()) << "the area draws nothing";
}

TEST(PolygonAreaCameraTest, WithACameraThePolygonImageTestsViewportAndTheButtonWorldPoints) {
  engine::EngineLog::SetConsole(false);
  engine::Player player;
  // A square screen makes the view 10 units wide and high, so 100 pixels are one unit: pixel 100
  // is 1 - 5 = -4 and pixel 550 is 5.5 - 5 = 0.5.
  player.device().screenWidth = 1000;
  player.device().screenHeight = 1000;
  GameObject* camObject = GameObject::Create("cam");
  camObject->transform()->SetLocalPosition({0, 0, -10});
  auto* cam = camObject->AddComponent<engine::Camera>();
  cam->orthographic = true;
  cam->orthographicSize = 5;  // the screen spans -5..5 in the world
  // The unit square from the origin: in viewport terms the whole view, in the world the
  // square right of and above the camera's centre.
  GameObject* o = GameObject::Create("area");
  o->AddComponent<engine::PolygonCollider2D>()->points = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  // Both areas share the one polygon, so a difference in their answers comes from the space the
  // screen point is converted to.
  auto* viewportArea = o->AddComponent<UIPolygonImage>();
  auto* worldArea = o->AddComponent<NonRectangularButtonImage>();
  EXPECT_TRUE(viewportArea->IsRaycastLocationValid({100, 100}, cam)) << "viewport (0.1, 0.1)";
  EXPECT_FALSE(worldArea->IsRaycastLocationValid({100, 100}, cam)) << "world (-4, -4)";
  EXPECT_TRUE(worldArea->IsRaycastLocationValid({550, 550}, cam)) << "world (0.5, 0.5)";
  EXPECT_TRUE(viewportArea->IsRaycastLocationValid({0.5f, 0.5f}, nullptr)) << "no camera: the point itself";
  EXPECT_FALSE(viewportArea->IsRaycastLocationValid({2, 0.5f}, nullptr));
  GameObject* bare = GameObject::Create("bare");
  EXPECT_FALSE(bare->AddComponent<UIPolygonImage>()->IsRaycastLocationValid({0.5f, 0.5f}, nullptr))
      << "without a polygon nothing is inside";
}

TEST_F(PointerInputTest, AnIndexPicksTheSpriteOfEveryImageThatHasOneThere) {
  auto sprites = [](const char* prefix, int n) {
    std::vector<std::shared_ptr<engine::Sprite>> v;
    for (int i = 0; i < n; ++i)
      v.push_back(std::make_shared<engine::Sprite>(std::string(prefix).append(std::to_string(i))));
    return v;
  };
  auto* a = Element("a")->GetComponent<engine::Image>();
  auto* b = Element("b")->GetComponent<engine::Image>();
  auto* c = Element("c")->GetComponent<engine::Image>();
  auto* index = MakeRect("switch", canvas, {10, 10})->AddComponent<ImageSpriteIndex>();
  // Covers the uneven cases: a full list, one too short for index 2, one with empty slots, and an
  // entry without an image, which SetIndex must skip.
  index->ImageList = {{a, sprites("a", 3)},
                      {b, sprites("b", 2)},
                      {c, {nullptr, nullptr, nullptr}},
                      {nullptr, sprites("x", 3)}};
  index->SetIndex(1);
  EXPECT_EQ(a->sprite()->name(), "a1");
  EXPECT_EQ(b->sprite()->name(), "b1");
  index->SetIndex(2);
  EXPECT_EQ(index->Index, 2);
  EXPECT_EQ(a->sprite()->name(), "a2");
  EXPECT_EQ(b->sprite()->name(), "b1") << "two sprites only: left as it was";
  EXPECT_EQ(c->sprite(), nullptr) << "no sprite set at that index";
  index->SetIndex(-1);
  EXPECT_EQ(a->sprite()->name(), "a2");
}

}  // namespace
}  // namespace quarle::testing
