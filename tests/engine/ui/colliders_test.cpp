/*
 * Checks ray hits on box and polygon colliders, then the mouse events that touches raise on the
 * objects under them. The geometry cases call the physics or the collider directly with world
 * coordinates. The touch cases go through the player: a queued touch is handled when the next
 * frame steps, the main camera turns its screen point into a world position, and recorders on the
 * boxes append what they receive to one shared log. The order of that log is what those cases
 * compare.
 */
#include <string>
#include <vector>

#include "engine/ui/box_collider.h"
#include "engine/ui/camera.h"
#include "engine/ui/mouse_events.h"
#include "engine/ui/physics.h"
#include "engine/ui/polygon_collider_2d.h"
#include "tests/engine/ui/ui_test_support.h"

namespace quarle::engine::testing {
namespace {

// Records the mouse events of its object as "<object>:<event>".
class MouseRecorder : public ComponentOf<MouseRecorder>,
                      public IMouseDownHandler,
                      public IMouseDragHandler,
                      public IMouseUpHandler {
 public:
  explicit MouseRecorder(std::vector<std::string>* log = nullptr) : log_(log) {}
  void OnMouseDown() override { Add("down"); }
  void OnMouseDrag() override { Add("drag"); }
  void OnMouseUp() override { Add("up"); }

 private:
  // Without a log the event is dropped, so a recorder built with the default argument is harmless.
  void Add(const char* what) {
    if (log_ != nullptr) log_->push_back(gameObject()->name() + ":" + what);
  }
  // Not owned; it points at the fixture's vector.
  std::vector<std::string>* log_;
};

// The camera sits at z = -10 and looks along +z at boxes near the origin, with world (0, 0) at the
// centre of the screen.
class CollidersTest : public UiTest {
 protected:
  CollidersTest() {
    SetScreen(1000, 1000);
    GameObject* o = GameObject::Create("Main Camera");
    o->transform()->SetLocalPosition({0, 0, -10});
    camera = o->AddComponent<Camera>();
    camera->mainCamera = true;
    camera->orthographic = true;
    // The size is half the view's height, so 10 units fill 1000 pixels.
    camera->orthographicSize = 5;  // 100 pixels a unit
  }
  GameObject* Box(const char* name, Vector3 at, Vector3 size = {1, 1, 1}) {
    GameObject* o = GameObject::Create(name);
    o->transform()->SetLocalPosition(at);
    o->AddComponent<BoxCollider>()->size = size;
    o->AddComponent<MouseRecorder>(&log);
    return o;
  }
  // The screen point of a world point in the camera's view.
  Vector2 Screen(float x, float y) { return {500 + x * 100, 500 + y * 100}; }
  // Each call takes a whole frame, so a held finger also gets its drag for that frame. Phases that
  // must share a frame are queued directly instead.
  void Touch(TouchPhase phase, Vector2 at, int finger = 0) {
    player.QueueTouch({finger, at, phase});
    Frame();
  }

  Camera* camera;
  std::vector<std::string> log;
};

TEST_F(CollidersTest, ABoxIsHitWhereTheRayEntersItTurnedAndScaledWithItsObject) {
  GameObject* box = Box("box", {0, 0, 0}, {2, 2, 2});
  RaycastHit hit;
  // The box reaches from z = -1 to 1, so a ray from z = -10 enters after 9 units.
  ASSERT_TRUE(Physics::Raycast({{0, 0, -10}, {0, 0, 1}}, hit));
  EXPECT_EQ(hit.collider.Get(), box->GetComponent<BoxCollider>());
  EXPECT_FLOAT_EQ(hit.distance, 9);
  EXPECT_FLOAT_EQ(hit.point.z, -1);
  EXPECT_FALSE(Physics::Raycast({{1.5f, 0, -10}, {0, 0, 1}}, hit));
  EXPECT_FALSE(Physics::Raycast({{0, 0, -10}, {0, 0, 1}}, hit, 8.9f)) << "beyond the distance asked for";
  EXPECT_FALSE(Physics::Raycast({{0, 0, -10}, {0, 0, -1}}, hit)) << "behind the ray's origin";

  box->transform()->SetLocalScale({2, 1, 1});
  EXPECT_TRUE(Physics::Raycast({{1.5f, 0, -10}, {0, 0, 1}}, hit)) << "twice as wide now";
  // The scale is reset first so that the next two rays depend on the turn alone.
  box->transform()->SetLocalScale({1, 1, 1});
  box->transform()->SetLocalEulerAngles({0, 0, 45});
  // The corner of a half-width-1 box lies sqrt(2), about 1.41, from its centre, so 1.3 is inside
  // once it points right.
  EXPECT_TRUE(Physics::Raycast({{1.3f, 0, -10}, {0, 0, 1}}, hit)) << "its corner turned to the right";
  // Along the diagonal this point is about 1.27 from the centre, beyond the turned face at 1.
  EXPECT_FALSE(Physics::Raycast({{0.9f, 0.9f, -10}, {0, 0, 1}}, hit)) << "its old corner is empty now";
  box->GetComponent<BoxCollider>()->SetEnabled(false);
  EXPECT_FALSE(Physics::Raycast({{0, 0, -10}, {0, 0, 1}}, hit));
}

TEST_F(CollidersTest, TheNearestColliderTakesTheHit) {
  // The far box is made first, so creation order and distance disagree about which comes first.
  Box("far", {0, 0, 5});
  GameObject* near = Box("near", {0, 0, 0});
  RaycastHit hit;
  // An assertion rather than an expectation, because the collider in the hit is dereferenced next.
  ASSERT_TRUE(Physics::Raycast({{0, 0, -10}, {0, 0, 1}}, hit));
  EXPECT_EQ(hit.collider->gameObject(), near);
  near->SetActive(false);
  ASSERT_TRUE(Physics::Raycast({{0, 0, -10}, {0, 0, 1}}, hit));
  EXPECT_EQ(hit.collider->gameObject()->name(), "far");
}

TEST_F(CollidersTest, APolygonHoldsThePointsInsideItsOutlineInItsObjectsPlane) {
  GameObject* o = GameObject::Create("area");
  auto* poly = o->AddComponent<PolygonCollider2D>();
  // An L shape: the square (0,0)-(2,2) without its upper-right quarter.
  poly->points = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
  struct Case {
    Vector2 point;
    bool inside;
  };
  // (1.5, 1.5) lies within the bounding square but in the missing quarter, so a plain bounds check
  // would fail here.
  for (const Case& c : {Case{{0.5f, 0.5f}, true}, Case{{1.5f, 0.5f}, true}, Case{{0.5f, 1.5f}, true},
                        Case{{1.5f, 1.5f}, false}, Case{{-0.1f, 0.5f}, false}, Case{{2.5f, 0.5f}, false}})
    EXPECT_EQ(poly->OverlapPoint(c.point), c.inside) << c.point.x << ", " << c.point.y;

  poly->offset = {10, 0};
  o->transform()->SetLocalScale({2, 2, 1});
  // World = 2 * (local + offset): the square now spans x 20..24.
  EXPECT_TRUE(poly->OverlapPoint({21, 1}));
  // Halved and less the offset, (23, 3) becomes (1.5, 1.5), the missing quarter again.
  EXPECT_FALSE(poly->OverlapPoint({23, 3}));
  // This point was inside before the move; now it maps to x = 0.5 - 10 = -9.5.
  EXPECT_FALSE(poly->OverlapPoint({1, 1}));

  // Scaled to nothing on one axis, the outline covers no area: every point would otherwise
  // map onto that axis's origin, which this offset puts inside the outline.
  poly->offset = {-0.5f, -0.5f};
  for (const Vector3 flat : {Vector3{0, 2, 1}, Vector3{2, 0, 1}, Vector3{0, 0, 0}}) {
    o->transform()->SetLocalScale(flat);
    // With a scale of (0, 2), the near point would map to about (0.5, 0.55), inside the outline,
    // if the flat axis were simply taken as 0.
    for (const Vector2 point : {Vector2{0.1f, 0.1f}, Vector2{500, 500}})
      EXPECT_FALSE(poly->OverlapPoint(point)) << flat.x << " " << flat.y << " at " << point.x;
    RaycastHit hit;
    EXPECT_FALSE(poly->Raycast({{0.1f, 0.1f, -10}, {0, 0, 1}}, 100, hit));
  }
  poly->offset = {10, 0};
  o->transform()->SetLocalScale({2, 2, 1});

  // The point tested maps to (0.5, 0.05), which the full outline contained, so the miss comes from
  // the lost corners.
  poly->points.resize(2);
  EXPECT_FALSE(poly->OverlapPoint({21, 0.1f})) << "two points enclose nothing";
}

TEST_F(CollidersTest, AFingerPressesTheObjectUnderItDragsItAndReleasesItWhereverItLifts) {
  Box("model", {0, 0, 0});
  Box("other", {3, 0, 0});
  Touch(TouchPhase::Began, Screen(0.2f, 0.1f));
  Touch(TouchPhase::Moved, Screen(1, 0));
  Frame();                                 // resting: still dragging
  // The release goes to the object that was pressed, and the lifting frame adds no drag.
  Touch(TouchPhase::Ended, Screen(3, 0));  // lifted over the other model
  EXPECT_EQ(log, (std::vector<std::string>{"model:down", "model:drag", "model:drag", "model:up"}));

  log.clear();
  // The boxes end at x = 0.5 and start again at 2.5. Sliding onto one later does not press it,
  // since the press is decided when the finger lands.
  Touch(TouchPhase::Began, Screen(1.5f, 0));  // between the two: nothing is pressed
  Touch(TouchPhase::Moved, Screen(3, 0));
  Touch(TouchPhase::Ended, Screen(3, 0));
  EXPECT_EQ(log, std::vector<std::string>{});
}

TEST_F(CollidersTest, OnlyTheFingerThatPressedIsTheMouseAndATapIsDownAndUpInOneFrame) {
  Box("model", {0, 0, 0});
  Box("other", {3, 0, 0});
  // Both phases wait in the queue for a single frame, which must deliver both and put no drag
  // between them.
  player.QueueTouch({0, Screen(0, 0), TouchPhase::Began});
  player.QueueTouch({0, Screen(0, 0), TouchPhase::Ended});
  Frame();
  EXPECT_EQ(log, (std::vector<std::string>{"model:down", "model:up"}));

  log.clear();
  Touch(TouchPhase::Began, Screen(0, 0), 0);
  // The two drags expected below come from the first finger resting through the second one's two
  // frames; the second raises nothing of its own.
  Touch(TouchPhase::Began, Screen(3, 0), 1);  // a second finger on the other model
  Touch(TouchPhase::Ended, Screen(3, 0), 1);
  Touch(TouchPhase::Ended, Screen(0, 0), 0);
  EXPECT_EQ(log, (std::vector<std::string>{"model:down", "model:drag", "model:drag", "model:up"}));
  EXPECT_EQ(MouseEvents::pressed(), nullptr);
}

TEST_F(CollidersTest, WithoutAMainCameraNothingIsPressed) {
  Box("model", {0, 0, 0});
  // The camera is still there and only loses its flag, so the box under the finger stays in view
  // but gets no press.
  camera->mainCamera = false;
  Touch(TouchPhase::Began, Screen(0, 0));
  Touch(TouchPhase::Ended, Screen(0, 0));
  EXPECT_EQ(log, std::vector<std::string>{});
}

}  // namespace
}  // namespace quarle::engine::testing
