/*
 * Sets up a screen size and a canvas, then compares the resulting scale factor, rectangles and
 * world corners with numbers worked out by hand. Two tables take the canvas scaler and the aspect
 * fitter through their modes; single tests cover a resized screen, a camera canvas, point
 * conversion and stretching. SetScreen comes before the canvas is made, so layout starts from a
 * known size. Some tests read the result straight after the setters, while others run Frame()
 * first because they check what a frame's update does.
 */
#include <cmath>

#include "engine/ui/aspect_ratio_fitter.h"
#include "engine/ui/camera.h"
#include "engine/ui/rect_transform_utility.h"
#include "tests/engine/ui/ui_test_support.h"

namespace quarle::engine::testing {
namespace {

struct ScaleCase {
  int w, h;
  ScreenMatchMode mode;
  float match;
  float expected;
};

// Each table row runs as a test of its own, on a newly constructed fixture.
class CanvasScalerTable : public UiTest, public ::testing::WithParamInterface<ScaleCase> {};

// Reference 1080 x 1920. Expected factors worked out by hand from the width ratio and the
// height ratio (geometric blend for match values between 0 and 1).
INSTANTIATE_TEST_SUITE_P(
    Screens, CanvasScalerTable,
    ::testing::Values(ScaleCase{1080, 1920, ScreenMatchMode::MatchWidthOrHeight, 0, 1},
                      ScaleCase{1080, 1920, ScreenMatchMode::MatchWidthOrHeight, 1, 1},
                      ScaleCase{1080, 2400, ScreenMatchMode::MatchWidthOrHeight, 0, 1},
                      ScaleCase{1080, 2400, ScreenMatchMode::MatchWidthOrHeight, 1, 1.25f},
                      ScaleCase{1080, 2400, ScreenMatchMode::MatchWidthOrHeight, 0.5f, 1.1180340f},
                      ScaleCase{720, 1280, ScreenMatchMode::MatchWidthOrHeight, 0.3f, 0.6666667f},
                      ScaleCase{1600, 2560, ScreenMatchMode::MatchWidthOrHeight, 0, 1.4814815f},
                      ScaleCase{1600, 2560, ScreenMatchMode::MatchWidthOrHeight, 1, 1.3333333f},
                      ScaleCase{1600, 2560, ScreenMatchMode::MatchWidthOrHeight, 0.5f, 1.4054567f},
                      ScaleCase{2400, 1080, ScreenMatchMode::MatchWidthOrHeight, 0.5f, 1.1180340f},
                      ScaleCase{1080, 2400, ScreenMatchMode::MatchWidthOrHeight, 7, 1.25f},  // clamped to 1
                      ScaleCase{1080, 2400, ScreenMatchMode::Expand, 0, 1},
                      ScaleCase{1080, 2400, ScreenMatchMode::Shrink, 0, 1.25f}));

// The rectangle is measured in canvas units, so it is the screen size divided by the factor: 1080
// x 2400 at 1.25 gives 864 x 1920. No frame runs in between, so the factor must already be current
// when it is read after the setters.
TEST_P(CanvasScalerTable, FactorAndCanvasSizeFollowTheScreen) {
  const ScaleCase c = GetParam();
  SetScreen(c.w, c.h);
  GameObject* root = MakeCanvas();
  auto* scaler = root->AddComponent<CanvasScaler>();
  scaler->SetUiScaleMode(ScaleMode::ScaleWithScreenSize);
  scaler->SetReferenceResolution({1080, 1920});
  scaler->SetScreenMatchMode(c.mode);
  scaler->SetMatchWidthOrHeight(c.match);

  Canvas* canvas = root->GetComponent<Canvas>();
  EXPECT_NEAR(canvas->scaleFactor(), c.expected, 1e-5f);
  const Rect r = root->rectTransform()->rect();
  EXPECT_NEAR(r.width, c.w / c.expected, 0.01f);
  EXPECT_NEAR(r.height, c.h / c.expected, 0.01f);
  // An overlay canvas covers the screen exactly, in pixels.
  const auto corners = RectTransformUtility::GetWorldCorners(*root->rectTransform());
  // Index 0 is the lower-left corner and index 2 the upper-right one.
  EXPECT_NEAR(corners[0].x, 0, 0.01f);
  EXPECT_NEAR(corners[0].y, 0, 0.01f);
  EXPECT_NEAR(corners[2].x, c.w, 0.01f);
  EXPECT_NEAR(corners[2].y, c.h, 0.01f);
}

TEST_F(UiTest, ScalerFollowsAScreenThatChangesSize) {
  SetScreen(1080, 1920);
  GameObject* root = MakeCanvas();
  auto* scaler = root->AddComponent<CanvasScaler>();
  scaler->SetUiScaleMode(ScaleMode::ScaleWithScreenSize);
  scaler->SetReferenceResolution({1080, 1920});
  scaler->SetMatchWidthOrHeight(1);
  SetScreen(1080, 2400);
  Frame();
  EXPECT_NEAR(root->GetComponent<Canvas>()->scaleFactor(), 1.25f, 1e-5f);
  EXPECT_NEAR(root->rectTransform()->rect().width, 864, 0.01f);
}

// The camera is moved off the origin so that a canvas placed without regard to its position would
// miss. An orthographic size of 5 shows 10 units over 1920 pixels, which is 192 pixels a unit; the
// canvas corners are projected back to pixels to check position and size together.
TEST_F(UiTest, CameraCanvasFillsTheCameraView) {
  SetScreen(1080, 1920);
  GameObject* camObject = GameObject::Create("UICamera");
  camObject->transform()->SetLocalPosition({10, 20, -50});
  auto* cam = camObject->AddComponent<Camera>();
  cam->orthographic = true;
  cam->orthographicSize = 5;
  GameObject* root = MakeCanvas("UICanvas");
  auto* canvas = root->GetComponent<Canvas>();
  canvas->SetRenderMode(RenderMode::ScreenSpaceCamera);
  canvas->SetPlaneDistance(100);
  canvas->SetWorldCamera(cam);

  // The camera's z of -50 plus the plane distance of 100.
  EXPECT_NEAR(root->transform()->position().z, 50, 1e-3f);
  // Each canvas corner lands on the matching screen corner.
  const auto corners = RectTransformUtility::GetWorldCorners(*root->rectTransform());
  const Vector3 bl = cam->WorldToScreenPoint(corners[0]);
  const Vector3 tr = cam->WorldToScreenPoint(corners[2]);
  EXPECT_NEAR(bl.x, 0, 0.05f);
  EXPECT_NEAR(bl.y, 0, 0.05f);
  EXPECT_NEAR(tr.x, 1080, 0.05f);
  EXPECT_NEAR(tr.y, 1920, 0.05f);
  EXPECT_NEAR(tr.z, 100, 1e-3f);
  EXPECT_EQ(canvas->eventCamera(), cam);
}

// Undoing the panel's transform takes three steps: from (600, 560) subtract the pivot (600, 500),
// turn back by 90 degrees and halve. The 60 pixels up the screen become 30 along local x.
TEST_F(UiTest, ScreenPointToLocalPointOnAScaledRotatedRectangle) {
  SetScreen(1000, 1000);
  GameObject* root = MakeCanvas();
  GameObject* panel = MakeRect("panel", root, {200, 100}, {100, 0});
  panel->transform()->SetLocalScale({2, 2, 1});
  panel->transform()->SetLocalEulerAngles({0, 0, 90});
  // The panel's pivot sits at screen (600, 500); its local +x points up the screen, scaled 2.
  Vector2 local;
  ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*panel->rectTransform(), {600, 560},
                                                                       nullptr, local));
  EXPECT_NEAR(local.x, 30, 1e-3f);
  EXPECT_NEAR(local.y, 0, 1e-3f);
  EXPECT_TRUE(
      RectTransformUtility::RectangleContainsScreenPoint(*panel->rectTransform(), {600, 560}, nullptr));
  // 2 x 50 = 100 px of local half-height run along screen -x.
  EXPECT_TRUE(
      RectTransformUtility::RectangleContainsScreenPoint(*panel->rectTransform(), {501, 500}, nullptr));
  EXPECT_FALSE(
      RectTransformUtility::RectangleContainsScreenPoint(*panel->rectTransform(), {499, 500}, nullptr));
}

// The node starts with its own size, an offset and a corner pivot, so each of them could spoil the
// result if the stretch left it in play. World corners are compared because they do not depend on
// where the pivot lies.
TEST_F(UiTest, StretchOverParentCoversTheParentWhateverItWasBefore) {
  SetScreen(800, 600);
  GameObject* root = MakeCanvas();
  GameObject* node = MakeRect("node", root, {10, 10}, {300, -200});
  node->rectTransform()->SetPivot({0, 1});
  RectTransformUtility::StretchOverParent(*node->rectTransform());
  const auto a = RectTransformUtility::GetWorldCorners(*node->rectTransform());
  const auto b = RectTransformUtility::GetWorldCorners(*root->rectTransform());
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(a[i].x, b[i].x, 1e-3f);
    EXPECT_NEAR(a[i].y, b[i].y, 1e-3f);
  }
}

// In the two modes where one side controls the other, the controlling side of `start` must survive
// and the other must be replaced.
struct FitCase {
  AspectMode mode;
  Vector2 start;     // size before fitting
  Vector2 expected;  // size after, in a 400 x 300 parent
};

class AspectFitterTable : public UiTest, public ::testing::WithParamInterface<FitCase> {};

// The ratio is 2. Width 120 gives height 60, and height 50 gives width 100. The parent's own ratio
// is only 1.33, so fitting inside is limited by the width (400 x 200) and enveloping by the height
// (600 x 300).
INSTANTIATE_TEST_SUITE_P(Modes, AspectFitterTable,
                         ::testing::Values(FitCase{AspectMode::WidthControlsHeight, {120, 10}, {120, 60}},
                                           FitCase{AspectMode::HeightControlsWidth, {10, 50}, {100, 50}},
                                           FitCase{AspectMode::FitInParent, {10, 10}, {400, 200}},
                                           FitCase{AspectMode::EnvelopeParent, {10, 10}, {600, 300}},
                                           FitCase{AspectMode::None, {10, 10}, {10, 10}}));

// The size is read without running a frame, so the fitter has to apply a new ratio or mode at
// once.
TEST_P(AspectFitterTable, KeepsTheRatio) {
  const FitCase c = GetParam();
  SetScreen(400, 300);
  GameObject* root = MakeCanvas();
  GameObject* panel = MakeRect("panel", root, c.start);
  auto* fitter = panel->AddComponent<AspectRatioFitter>();
  fitter->SetAspectRatio(2);
  fitter->SetAspectMode(c.mode);
  const Rect r = panel->rectTransform()->rect();
  EXPECT_NEAR(r.width, c.expected.x, 1e-3f);
  EXPECT_NEAR(r.height, c.expected.y, 1e-3f);
}

// Were the fitter to act here, the height would become 1080 / 0.5625 = 1920. The full 2400 shows
// that the screen still decides the size of a root canvas, even after a frame has given the fitter
// its turn.
TEST_F(UiTest, FitterLeavesARootCanvasToTheCanvas) {
  SetScreen(1080, 2400);
  GameObject* root = MakeCanvas();
  auto* fitter = root->AddComponent<AspectRatioFitter>();
  fitter->SetAspectMode(AspectMode::WidthControlsHeight);
  fitter->SetAspectRatio(0.5625f);
  Frame();
  EXPECT_FLOAT_EQ(root->rectTransform()->rect().height, 2400);
}

}  // namespace
}  // namespace quarle::engine::testing
