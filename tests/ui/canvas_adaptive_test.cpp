// The canvas adaptation: the fit for the screen's aspect, the cutout heights from the
// engine's list or the window insets by API level, and the late measurements.

#include <gtest/gtest.h>

#include "assets/ui_adaptive.h"
#include "engine/android/android_java_object.h"
#include "engine/core/document.h"
#include "engine/core/time.h"
#include "tests/ui/ui_root_fixture.h"
#include "ui/cutout_reader.h"

namespace quarle::testing {
namespace {

using engine::AspectMode;
using engine::Rect;

// A screen size and what the adaptation must make of it: match is 0 when the canvas follows the
// screen's width and 1 when it follows the height.
struct FitCase {
  int width, height;
  float match;
  float hightScale;
  AspectMode mode;
};

// The limit is 9 / 16 = 0.5625. 1080 x 2400 has the aspect 0.45, so the width is kept and
// HightScale is 0.5625 / 0.45 = 1.25. From the limit upwards, the limit itself included, the
// height is matched and the scale stays 1.
TEST_F(UiRootTest, TheCanvasKeepsTheReferenceWidthOnlyOnScreensNarrowerThanNineBySixteen) {
  const FitCase cases[] = {
      {1080, 1920, 1, 1, AspectMode::HeightControlsWidth},      // 9:16 exactly
      {1080, 2400, 0, 1.25f, AspectMode::WidthControlsHeight},  // 0.45
      {1080, 2340, 0, 0.5625f / (1080.0f / 2340.0f), AspectMode::WidthControlsHeight},
      {1600, 2560, 1, 1, AspectMode::HeightControlsWidth},  // tablet, 0.625
      {1920, 1080, 1, 1, AspectMode::HeightControlsWidth},  // landscape
  };
  for (const FitCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    SetDevice(Device(c.width, c.height, 30, {}));
    CanvasAdaptive* adaptive = MakeUICanvas()->GetComponent<CanvasAdaptive>();
    EXPECT_FLOAT_EQ(adaptive->canvas->matchWidthOrHeight(), c.match);
    EXPECT_FLOAT_EQ(adaptive->HightScale, c.hightScale);
    EXPECT_EQ(adaptive->aspect->aspectMode(), c.mode);
    EXPECT_FLOAT_EQ(adaptive->aspect->aspectRatio(),
                    static_cast<float>(c.width) / static_cast<float>(c.height));
    // Destroyed at once, so that the next row does not run beside this row's canvas.
    engine::Object::DestroyImmediate(adaptive->gameObject());
  }
}

TEST_F(UiRootTest, AnAspectRatioFitterIsAddedOnlyWhenTheElementHasNone) {
  engine::GameObject* bare = engine::GameObject::Create("Bare", nullptr, engine::TransformKind::Rect);
  CanvasAdaptive* adaptive = bare->AddComponent<CanvasAdaptive>();
  ASSERT_NE(adaptive->aspect.Get(), nullptr);
  EXPECT_EQ(adaptive->aspect.Get(), bare->GetComponent<engine::AspectRatioFitter>());
  EXPECT_EQ(adaptive->canvas.Get(), nullptr) << "no scaler: only the fitter and the scale are set";
  EXPECT_FLOAT_EQ(adaptive->HightScale, 1);

  engine::GameObject* fitted = engine::GameObject::Create("Fitted", nullptr, engine::TransformKind::Rect);
  engine::AspectRatioFitter* own = fitted->AddComponent<engine::AspectRatioFitter>();
  EXPECT_EQ(fitted->AddComponent<CanvasAdaptive>()->aspect.Get(), own);
  int fitters = 0;
  // Counts by type, because a second fitter would go unnoticed by a lookup that returns a single
  // component.
  for (const auto& c : fitted->components())
    fitters += dynamic_cast<engine::AspectRatioFitter*>(c.get()) != nullptr;
  EXPECT_EQ(fitters, 1);
}

// A device, the heights expected on it and the source expected to be asked. bottom is half of
// height in whole numbers: 81 gives 40.
struct CutoutCase {
  const char* name;
  DeviceSetup device;
  int height, bottom;
  bool asksWindow;  // whether the window insets are queried
};

// The rows pin three rules. Window rectangles of 70 and 40 give 70, so the larger counts and not
// the sum. The height is held between 0 and 100: 1e12 gives 100 and -5e9 gives 0. An engine list
// with an entry in it, even one of negative height, keeps the window from being asked; with an
// empty list the window is asked from API 28 on.
TEST_F(UiRootTest, CutoutHeightsComeFromTheEngineOrOnAndroidNineAndLaterFromTheWindow) {
  const std::vector<Rect> notch{{440, 2240, 200, 100}};
  const CutoutCase cases[] = {
      {"engine list, heights 80 and 120", Device(1080, 2340, 30, {{0, 2260, 100, 80}, {900, 2220, 60, 120}}),
       100, 50, false},
      {"engine list, one of 81", Device(1080, 2340, 30, {{0, 2259, 100, 81}}), 81, 40, false},
      {"engine list on an old device", Device(1080, 2340, 24, {{0, 2280, 100, 60}}), 60, 30, false},
      {"engine list, a height past any integer", Device(1080, 2340, 30, {{0, 0, 100, 1e12f}}), 100, 50, false},
      {"engine list, a negative height", Device(1080, 2340, 30, {{0, 0, 100, -5e9f}}), 0, 0, false},
      {"no cutout anywhere, API 30", Device(1080, 2340, 30, {}), 0, 0, true},
      {"window only, API 28", Device(1080, 2340, 28, {}, {{{440, 2270, 200, 70}}}), 70, 35, true},
      {"window only, API 33, two cutouts",
       Device(1080, 2340, 33, {}, {{{440, 2270, 200, 70}, {0, 0, 1080, 40}}}), 70, 35, true},
      {"window only, API 27: not asked", Device(1080, 2340, 27, {}, {{{440, 2270, 200, 70}}}), 0, 0, false},
  };
  for (const CutoutCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row needs a fresh fixture. The last one expects no getRootWindowInsets call although
    // the rows just before it make one, so calls must not carry over.
    TearDown();
    SetUp();
    SetDevice(c.device);
    CanvasAdaptive* adaptive = MakeUICanvas()->GetComponent<CanvasAdaptive>();
    EXPECT_EQ(adaptive->CutoutsHeight, c.height);
    EXPECT_EQ(adaptive->CutoutsBottonHeight, c.bottom);
    EXPECT_EQ(!engine::JavaCallLog::CallsOf("getRootWindowInsets").empty(), c.asksWindow);
  }
}

// The engine counts y from the bottom of the screen and Android from the top, so y becomes screen
// height - y - height: 2340 - 2240 - 100 = 0 for the first rectangle and 2340 - 2270 - 60 = 10 for
// the second.
TEST_F(UiRootTest, GetCutoutsAnswersTheWindowsRectanglesInAndroidCoordinates) {
  SetDevice(Device(1080, 2340, 30, {}, {{{440, 2240, 200, 100}, {980, 2270, 60, 60}}}));
  const std::vector<Rect> expected{{440, 0, 200, 100}, {980, 10, 60, 60}};
  EXPECT_EQ(CutoutReader::GetCutouts(), expected);

  SetDevice(Device(1080, 2340, 30, {{440, 2240, 200, 100}}));
  // Drops the calls made by the window query above, so that the empty log below speaks for this
  // query alone.
  engine::JavaCallLog::Clear();
  EXPECT_EQ(CutoutReader::GetCutouts(), (std::vector<Rect>{{440, 2240, 200, 100}}))
      << "the engine's list, unchanged";
  EXPECT_TRUE(engine::JavaCallLog::Calls().empty()) << "the Java bridge is not needed then";

  SetDevice(Device(1080, 2340, 30, {}, {{{440, 2240, 200, 100}}}));
  engine::SimulatedDevice::SetCurrentActivity(engine::AndroidJavaObject());
  EXPECT_TRUE(CutoutReader::GetCutouts().empty()) << "no activity: the walk stops with nothing";
}

TEST_F(UiRootTest, TheHeightIsARunningMaximumThatLaterMeasuresNeverLower) {
  SetDevice(Device(1080, 2340, 30, {{440, 2260, 200, 80}}));
  CanvasAdaptive* adaptive = MakeUICanvas()->GetComponent<CanvasAdaptive>();
  player->device().cutouts.clear();
  // Measures right away, without a frame having to pass.
  adaptive->Adaptive();
  EXPECT_EQ(adaptive->CutoutsHeight, 80);
  player->device().cutouts = {{440, 2300, 200, 40}};
  adaptive->Adaptive();
  EXPECT_EQ(adaptive->CutoutsHeight, 80);
  // Half of the 80 that was kept; the 40 high cutout measured last would have given 20.
  EXPECT_EQ(adaptive->CutoutsBottonHeight, 40);
}

TEST_F(UiRootTest, LateCutoutsWithinThreeSecondsPadTheNodesAndResetTheAdaptiveElements) {
  SetDevice(Device(1080, 2340, 30, {}));
  MakeUIMgr();
  // The component has to be in the template before BuildRoot, which makes the panel from it.
  templates["UI/UIRoot"]["children"][1]["children"][1]["components"] =
      nlohmann::json::parse(R"([{"type": "UIAdaptive", "fields": {"AdaptiveType": "Top"}}])");
  BuildRoot();
  CanvasAdaptive* adaptive = ui->canvasAdaptive.Get();
  engine::RectTransform* panel = ui->GetUINode("UIMain/Panel");
  const float panelY = panel->anchoredPosition().y;
  EXPECT_EQ(Node("UIMain")->offsetMax(), engine::Vector2(0, 0));

  // The notch is reported 2.5 s after the canvas was made. Frames of 1/16 s: a measure
  // every second frame, the thirtieth at 3.75 s.
  const float dt = 0.0625f;
  while (engine::Time::time() < 2.5f) Frame(dt);
  player->device().cutouts = {{440, 2280, 200, 60}};
  // Four frames hold two measures. The second finds the same 60 again, which is what shows that an
  // unchanged height does not move the panel a second time.
  for (int i = 0; i < 4; ++i) Frame(dt);
  EXPECT_EQ(adaptive->CutoutsHeight, 60);
  // The top edge comes down by the full cutout height, and the bottom edge goes up by half of it,
  // 60 / 2 = 30.
  EXPECT_EQ(Node("UIMain")->offsetMax(), engine::Vector2(0, -60));
  EXPECT_EQ(Node("UIMain")->offsetMin(), engine::Vector2(0, 30));
  EXPECT_FLOAT_EQ(panel->anchoredPosition().y, panelY + 60) << "the Top element moved up once, not twice";

  // After the thirtieth measure nothing is looked at any more.
  while (engine::Time::time() < 4.5f) Frame(dt);
  // Thirty measures at two frames each take 30 * 2 / 16 = 3.75 s, so by 4.5 s the count has
  // reached its limit.
  EXPECT_EQ(adaptive->lateMeasures(), CanvasAdaptive::kLateMeasures);
  // 90 is above the 60 held so far, so a running maximum would take it if a measure still came.
  // The 20 frames that follow would have had room for ten.
  player->device().cutouts = {{440, 2250, 200, 90}};
  for (int i = 0; i < 20; ++i) Frame(dt);
  EXPECT_EQ(adaptive->CutoutsHeight, 60);
}

}  // namespace
}  // namespace quarle::testing
