/*
 * Tests MapScrollRect, a scroll view whose content can be pinched, sprung back into its scale
 * range, glided to a target or zoomed on a marker. The fixture builds a map from a JSON template;
 * the tests then set its fields or content transform, call its methods or feed touches, and run
 * frames of 1/16 s to let it react. Scale corrections arrive through the zoom callback, other
 * results are read from transforms and flags. The last test builds a map without an anchor on the
 * plain pointer fixture.
 */
#include "ui/map_scroll_rect.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/document.h"
#include "engine/log/engine_log.h"
#include "engine/tween/dotween.h"
#include "engine/ui/ui_components.h"
#include "tests/ui/pointer_input_fixture.h"

namespace quarle::testing {
namespace {

using engine::RectTransform;
using engine::Vector2;
using engine::Vector3;

// Allows a thousandth of a world unit per axis, for positions reached through several float steps.
// Values that must be hit exactly, such as a scale at its limit, use EXPECT_EQ.
void ExpectNear(Vector3 a, Vector3 b, const std::string& what = "") {
  EXPECT_NEAR(a.x, b.x, 1e-3f) << what;
  EXPECT_NEAR(a.y, b.y, 1e-3f) << what;
  EXPECT_NEAR(a.z, b.z, 1e-3f) << what;
}

// A 600 x 800 map view at the screen's centre over an overlay canvas (world units are
// pixels), its content 2000 x 2000 with the anchor, a castle and a small tower, and the two
// scenery layers.
class MapTest : public PointerInputTest {
 protected:
  MapTest() {
    engine::RegisterUiComponents();
    RegisterFrameworkUiComponents();
    // Of the two times, 0.5 s is the glide to a target and 0.25 s the look at a marker: 8 and 4
    // frames. The step counts in the tests depend on them.
    view =
        engine::BuildFromDocument(nlohmann::json::parse(R"({"name": "Map", "rect": {"sizeDelta": [600, 800]},
      "components": [{"type": "Image"},
        {"type": "MapScrollRect", "fields": {"content": {"ref": "Content"}, "movementType": "Unrestricted",
         "inertia": false, "times": [0.5, 0.25], "Vista": {"ref": "Vista"}, "CloseShot": {"ref": "Close"}}}],
      "children": [
        {"name": "Content", "rect": {"sizeDelta": [2000, 2000]}, "children": [
          {"name": "anchorsPoint", "rect": {"sizeDelta": [1, 1]}},
          {"name": "Castle", "rect": {"pivot": [0, 0], "sizeDelta": [100, 80], "anchoredPosition": [50, 40]}},
          {"name": "Wall", "rect": {"pivot": [0, 0], "sizeDelta": [900, 20], "anchoredPosition": [-500, 0]}}]},
        {"name": "Vista", "rect": {"anchoredPosition": [10, 100]}},
        {"name": "Close", "rect": {"anchoredPosition": [20, 300]}}]})"),
                                  canvas->transform());
    map = view->GetComponent<MapScrollRect>();
    content = map->content();
    anchor = map->anchorsPoint.Get();
    map->_zoomCallBack = [this](Vector3 s) { zooms.push_back(s.x); };
  }
  // Tweens are reached through static calls, so one left running would be counted by
  // TotalActiveTweens in the next test.
  ~MapTest() override { engine::DOTween::KillAll(); }
  RectTransform* Child(const char* path) const {
    return view->transform()->Find(path)->gameObject()->rectTransform();
  }

  engine::GameObject* view;
  MapScrollRect* map;
  RectTransform* content;
  RectTransform* anchor;
  std::vector<float> zooms;
};

// The 2.1 set here lies between the limit of 2 and MaxScaleOffces, and a frame takes 0.025 off it.
// Scaling alone would shift the anchor, so the content has to move in the same frame; hence the
// anchor is recorded after every step and not just at the end.
TEST_F(MapTest, AScaleAboveTheMaximumSpringsBackInSteps_HoldingTheAnchorEachFrame) {
  ASSERT_NE(anchor, nullptr);
  EXPECT_FLOAT_EQ(map->MaxScaleOffces, 2.2f);
  EXPECT_FLOAT_EQ(map->MinScaleOffces, 0.8f);
  map->GetTargetPos({560, 540}, {640, 600});  // the anchor between two fingers
  EXPECT_FLOAT_EQ(map->distance, 100);
  EXPECT_TRUE(map->IsStartScale);
  ExpectNear(map->WorldPos, {600, 570, 0}, "the midpoint on the screen");
  content->SetLocalScale({2.1f, 2.1f, 2.1f});
  std::vector<Vector3> anchorAt;
  // Two frames more than the correction needs: zooms must stay at four entries, so it has to stop
  // by itself.
  for (int i = 0; i < 6; ++i) {
    Step();
    anchorAt.push_back(anchor->position());
  }
  ASSERT_EQ(zooms.size(), 4u) << "2.075, 2.05, 2.025, then 2";
  EXPECT_NEAR(zooms[0], 2.075f, 1e-6f);
  EXPECT_NEAR(zooms[1], 2.05f, 1e-6f);
  EXPECT_NEAR(zooms[2], 2.025f, 1e-6f);
  EXPECT_EQ(zooms[3], 2) << "set to exactly the maximum";
  EXPECT_EQ(content->localScale(), (Vector3{2, 2, 2}));
  EXPECT_FALSE(map->IsInitScale);
  for (const Vector3& at : anchorAt) ExpectNear(at, map->WorldPos, "the anchor stays under the fingers");
}

// 0.96 + 0.025 gives 0.985. The next step would give 1.01, past the limit, and is cut to 1 so that
// the scale does not swing around it. The other two frames must report nothing.
TEST_F(MapTest, AScaleBelowTheMinimumRisesToExactlyTheMinimum) {
  map->GetTargetPos({500, 500}, {500, 500});
  content->SetLocalScale({0.96f, 0.96f, 0.96f});
  Steps(4);
  ASSERT_EQ(zooms.size(), 2u);
  EXPECT_NEAR(zooms[0], 0.985f, 1e-6f);
  EXPECT_EQ(zooms[1], 1) << "1.01 is over: exactly 1";
  EXPECT_EQ(map->autoInitSpeed, 0) << "idle again";
}

TEST_F(MapTest, InsideTheRangeOnlyTheSceneryMovesInParallax) {
  content->SetAnchoredPosition({100, -200});
  content->SetLocalScale({1.5f, 1.5f, 1.5f});
  const Vector3 before = content->position();
  Step();
  EXPECT_TRUE(zooms.empty());
  EXPECT_EQ(content->position(), before);
  // The vertical shift is taken from the layer's own y: 100 * 0.3 / 1.5 = 20 for Vista and 100 *
  // 3.3 / 1.5 = 220 for Close, so both end at 80.
  const Vector2 vista = Child("Vista")->anchoredPosition();
  const Vector2 close = Child("Close")->anchoredPosition();
  EXPECT_FLOAT_EQ(vista.x, 754 / 2.84f) << "absolute: the layer's own x is not used";
  EXPECT_FLOAT_EQ(vista.y, 100 - 0.5f * 200 * 0.3f / 1.5f);
  EXPECT_FLOAT_EQ(close.x, 754 / 5.28f);
  EXPECT_FLOAT_EQ(close.y, 300 - 0.5f * 200 * 3.3f / 1.5f);

  map->Vista = nullptr;  // one layer alone does not move
  content->SetAnchoredPosition({0, 0});
  Step();
  EXPECT_EQ(Child("Close")->anchoredPosition(), close);
}

// With nothing to move, the callback runs inside MoveToTarget, before the call returns. Both
// scroll axes stay off until FrozenScrollRect(true) puts them on again.
TEST_F(MapTest, ATargetInsideTheVisibleAreaNeedsNoMoveButScrollingStopsAllTheSame) {
  map->WorldPosVisualArea = {Vector2{300, 200}, Vector2{700, 800}};
  int ended = 0;
  map->MoveToTarget(Child("Content/Castle"), [&] { ++ended; });  // (550, 540)-(650, 620)
  EXPECT_EQ(ended, 1) << "at once";
  EXPECT_EQ(engine::DOTween::TotalActiveTweens(), 0);
  EXPECT_FALSE(map->horizontal);
  EXPECT_FALSE(map->vertical);
  map->FrozenScrollRect(true);
  EXPECT_TRUE(map->horizontal && map->vertical);
}

TEST_F(MapTest, ATargetOutsideGlidesInAndOneWiderThanTheAreaIsPulledFromBothSides) {
  map->WorldPosVisualArea = {Vector2{300, 560}, Vector2{700, 800}};
  int ended = 0;
  // The castle spans y 540..620: 20 below the area, so the content moves up by 20.
  map->MoveToTarget(Child("Content/Castle"), [&] { ++ended; });
  EXPECT_EQ(ended, 0);
  Steps(7);
  EXPECT_EQ(ended, 0);
  Step();  // 0.5 s
  EXPECT_EQ(ended, 1);
  ExpectNear(content->position(), {500, 520, 0});

  // The wall spans x 0..900 at its new place: 300 past the left edge, 200 past the right.
  const float x0 = Child("Content/Wall")->position().x, x1 = x0 + 900;
  // x0 is 0 here, so the left edge asks for +300 and the right edge for -200. The wall's bottom is
  // at 520, 40 below the area, so the content ends at (600, 560).
  const float dx = (300 - x0) - (x1 - 700);
  EXPECT_FLOAT_EQ(dx, 100);
  map->MoveToTarget(Child("Content/Wall"), nullptr);
  Steps(8);
  ExpectNear(content->position(), {500 + dx, 520 + 40, 0}, "dx from both sides, dy from the bottom");
}

// The element covers 400 x 200 around (500, 600), hence the corners (300, 500) and (700, 700).
// They are kept after the first read, so a later move of the element goes unnoticed.
TEST_F(MapTest, TheVisibleAreaElementIsReadOnceIntoWorldCorners) {
  engine::GameObject* area = MakeRect("Area", canvas, {400, 200}, {0, 100});
  map->visualArea = area->rectTransform();
  map->MoveToTarget(Child("Content/Castle"), nullptr);
  EXPECT_TRUE(map->IsReadVisualAreaPos);
  EXPECT_EQ(map->WorldPosVisualArea[0], (Vector2{300, 500}));
  EXPECT_EQ(map->WorldPosVisualArea[1], (Vector2{700, 700}));
  area->rectTransform()->SetAnchoredPosition({0, -300});
  map->MoveToTarget(Child("Content/Castle"), nullptr);
  EXPECT_EQ(map->WorldPosVisualArea[1], (Vector2{700, 700})) << "not read again";
  std::vector<Vector2> points{{1, 2}, {-3, 0}};
  MapScrollRect::TransformPoint(points, *area->transform());
  EXPECT_EQ(points, (std::vector<Vector2>{{501, 202}, {497, 200}}));
}

TEST_F(MapTest, LookAtZoomsOnAMarkerIgnoresDragsAndUnLookAtGoesBack) {
  map->UnLookAt();  // nothing to go back from
  EXPECT_EQ(engine::DOTween::TotalActiveTweens(), 0);
  content->SetAnchoredPosition({-30, 10});
  const Vector3 position = content->position();
  map->LookAt(Child("Content/Castle"));
  EXPECT_TRUE(map->IsLookAt);
  EXPECT_EQ(anchor->position(), Child("Content/Castle")->position());
  Steps(4);  // 0.25 s
  EXPECT_EQ(content->localScale(), (Vector3{2, 2, 2}));

  Press();
  MoveTo(kCentre + Vector2{40, 0});
  MoveTo(kCentre + Vector2{90, 0});
  Lift(kCentre + Vector2{90, 0});
  // The comparison is with the position from before LookAt, so the zoom must have left the content
  // in place and the drag must have added nothing.
  EXPECT_EQ(content->position(), position) << "no dragging while looking";

  map->UnLookAt();
  Steps(4);
  EXPECT_FALSE(map->IsLookAt);
  EXPECT_EQ(content->localScale(), (Vector3{1, 1, 1}));
  ExpectNear(content->position(), position);
}

// The drag starts on the move to 530, so only the next 30 pixels shift the content. Once the
// second finger lifts, the first move only sets a new starting point: measured from 530, the
// content would jump to (110, 30) at (640, 530) instead of staying at (30, 0).
TEST_F(MapTest, WhenOneFingerOfAPinchLiftsTheOtherDragsOnWithoutAJump) {
  Press();
  MoveTo({530, 500});
  MoveTo({560, 500});
  EXPECT_FLOAT_EQ(content->anchoredPosition().x, 30);
  Finger(engine::TouchPhase::Began, {700, 700}, 1);
  MoveTo({600, 520});  // two fingers down: the content holds still
  Finger(engine::TouchPhase::Moved, {760, 760}, 1);
  Finger(engine::TouchPhase::Moved, {800, 800}, 1);
  EXPECT_FLOAT_EQ(content->anchoredPosition().x, 30);
  EXPECT_EQ(map->touchNum, 2);
  Finger(engine::TouchPhase::Ended, {800, 800}, 1);
  MoveTo({640, 530});  // the drag starts again here
  EXPECT_EQ(content->anchoredPosition(), (Vector2{30, 0}));
  EXPECT_EQ(map->touchNum, 1);
  MoveTo({670, 540});
  EXPECT_EQ(content->anchoredPosition(), (Vector2{60, 10}));
  Lift({670, 540});

  map->IsEnabledDrag = false;
  Press();
  MoveTo({600, 500});
  MoveTo({700, 500});
  Lift({700, 500});
  EXPECT_EQ(content->anchoredPosition(), (Vector2{60, 10}));
}

// MapTest would build a map that has an anchor, so the plain fixture is used. The log capture
// starts before the build because the error is raised during it, without a frame being run.
TEST_F(PointerInputTest, AContentWithoutAnAnchorTurnsTheMapOff) {
  engine::LogCapture log;
  engine::RegisterUiComponents();
  RegisterFrameworkUiComponents();
  engine::GameObject* view = engine::BuildFromDocument(nlohmann::json::parse(R"({"name": "Map",
    "rect": {"sizeDelta": [600, 800]}, "components": [{"type": "MapScrollRect", "fields": {"content": {"ref": "Content"}}}],
    "children": [{"name": "Content", "rect": {"sizeDelta": [900, 900]}}]})"),
                                                       canvas->transform());
  EXPECT_FALSE(view->GetComponent<MapScrollRect>()->enabled());
  EXPECT_EQ(log.Lines(engine::LogType::Error), std::vector<std::string>{"请设置锚点"});
}

}  // namespace
}  // namespace quarle::testing
