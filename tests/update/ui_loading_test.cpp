// The busy overlay, stepped in exact eighths of a second: it blocks at once, darkens and
// spins only after one second of being enabled, and starts over whenever it is disabled.

#include "update/ui_loading.h"

#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/document.h"
#include "engine/tween/dotween.h"
#include "engine/ui/image.h"
#include "tests/update/screen_fixture.h"

namespace quarle::testing {
namespace {

using engine::GameObject;

class UILoadingTest : public ScreenTest {
 protected:
  static constexpr float kStep = 0.125f;  // 1 s is eight frames

  void SetUp() override {
    ScreenTest::SetUp();
    StartPlayer(SourceDir() / "samples/demo", false);
    overlay = engine::BuildFromDocument(nlohmann::json::parse(R"({
      "name": "UILoading", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
      "components": [{"type": "UILoading", "fields": {"mask": {"ref": "Mask"}, "loading": {"ref": "Loading"}}}],
      "children": [
        {"name": "Mask", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
         "components": [{"type": "Image", "fields": {"color": [0, 0, 0, 0.003921569]}}],
         "children": [{"name": "LoadingImg", "rect": {"sizeDelta": [96, 96]},
                       "components": [{"type": "Image"}]}]},
        {"name": "Loading", "rect": {"sizeDelta": [300, 60]}, "components": [{"type": "Text"}]}
      ]})"));
    loading = overlay->GetComponent<UILoading>();
    ASSERT_NE(loading, nullptr);
    ASSERT_TRUE(loading->mask);
    spinner = overlay->transform()->Find("Mask/LoadingImg")->gameObject();
  }

  void Run(int frames) { Frames(frames, kStep); }
  float MaskAlpha() const { return loading->mask->alpha(); }
  bool Darkened() const { return MaskAlpha() == UILoading::kShownAlpha && spinner->activeSelf(); }
  // Degrees between the spinner's rotation and a turn of `z` degrees about its z axis.
  float DegreesFrom(float z) const {
    const engine::Quaternion q = spinner->transform()->localRotation();
    const engine::Quaternion e = engine::Quaternion::Euler(0, 0, z);
    const float dot = std::fabs(q.x * e.x + q.y * e.y + q.z * e.z + q.w * e.w);
    return 2 * std::acos(std::fmin(dot, 1.0f)) * 180 / 3.14159265f;
  }
  void ExpectIdle(const char* when) {
    EXPECT_FLOAT_EQ(MaskAlpha(), UILoading::kIdleAlpha) << when;
    EXPECT_FALSE(spinner->activeSelf()) << when;
    EXPECT_FALSE(loading->show) << when;
  }

  GameObject* overlay = nullptr;
  UILoading* loading = nullptr;
  GameObject* spinner = nullptr;
};

TEST_F(UILoadingTest, ItDarkensAfterOneSecondAndTheSpinnerTurnsOnceInThreeSeconds) {
  Run(1);
  EXPECT_EQ(loading->loadingImgGo.Get(), spinner) << "the spinner is the mask's child \"LoadingImg\"";
  EXPECT_FALSE(loading->loading->activeSelf());
  Run(7);
  EXPECT_FLOAT_EQ(loading->timeNum, 1.0f);
  ExpectIdle("at exactly one second");

  Run(1);
  EXPECT_TRUE(loading->show);
  EXPECT_FLOAT_EQ(MaskAlpha(), 100.0f / 255.0f);
  EXPECT_EQ(loading->mask->color().r, 0.0f);
  EXPECT_TRUE(spinner->activeSelf());
  EXPECT_FALSE(loading->loading->activeSelf()) << "only the spinner is shown";

  // It starts turning in the next frame, clockwise (negative z), at an even speed.
  Run(6);  // 0.75 s: a quarter of a turn
  EXPECT_LT(DegreesFrom(-90), 0.05f);
  Run(6);
  EXPECT_LT(DegreesFrom(-180), 0.05f);
  Run(18);  // 3.75 s: past the first turn, it loops
  EXPECT_LT(DegreesFrom(-90), 0.05f);
  EXPECT_TRUE(engine::DOTween::IsTweening(spinner->transform()));
  EXPECT_FLOAT_EQ(MaskAlpha(), 100.0f / 255.0f) << "darkened once, and it stays so";
}

TEST_F(UILoadingTest, DisabledAfterHalfASecondItNeverDarkensAndEnabledAgainItCountsFromZero) {
  Run(4);
  overlay->SetActive(false);
  EXPECT_FLOAT_EQ(loading->timeNum, 0);
  Run(8);
  ExpectIdle("while disabled");

  overlay->SetActive(true);
  Run(8);  // 0.5 s before plus 1 s now: darker only if the count went on
  ExpectIdle("one second after being enabled again");
  Run(1);
  EXPECT_TRUE(Darkened());
}

TEST_F(UILoadingTest, DisablingADarkenedOverlayStopsTheSpinnerAndMakesTheMaskClearAgain) {
  Run(12);
  ASSERT_TRUE(Darkened());
  loading->SetEnabled(false);
  ExpectIdle("disabled");
  EXPECT_FALSE(loading->loading->activeSelf());
  EXPECT_FALSE(engine::DOTween::IsTweening(spinner->transform()));
  const engine::Quaternion turned = spinner->transform()->localRotation();
  Run(4);
  EXPECT_EQ(spinner->transform()->localRotation(), turned) << "no tween turns the spinner any more";

  loading->SetEnabled(true);
  Run(9);
  EXPECT_TRUE(Darkened()) << "and it darkens again a second later";
  EXPECT_EQ(engine::DOTween::TotalActiveTweens(), 1) << "one spinner tween, not two";
}

}  // namespace
}  // namespace quarle::testing
