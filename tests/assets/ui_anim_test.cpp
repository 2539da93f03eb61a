// The four show and hide animations, stepped with exact game time: values along the way,
// the frame the task completes in, and the end state that stays.

#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "engine/ui/image.h"
#include "tests/ui/ui_root_fixture.h"

namespace quarle::testing {
namespace {

using engine::GameObject;

class UiAnimTest : public UiRootTest {
 protected:
  void SetUp() override {
    UiRootTest::SetUp();
    MakeUIMgr();
    target = GameObject::Create("Dialog", nullptr, engine::TransformKind::Rect);
    target->transform()->SetLocalScale({2, 2, 2});
    bg = target->AddComponent<engine::Image>();
    GameObject* label = GameObject::Create("Label", target->transform(), engine::TransformKind::Rect);
    text = label->AddComponent<engine::Image>();
    text->SetAlpha(0.8f);
    GameObject* hidden = GameObject::Create("Hidden", target->transform(), engine::TransformKind::Rect);
    inactive = hidden->AddComponent<engine::Image>();
    inactive->SetAlpha(0.6f);
    hidden->SetActive(false);
    Frame(kDt);
  }

  // Starts the animation and steps `frames` frames of kDt, recording after each one the
  // value `read` gives and whether the task had completed.
  struct Sample {
    float value;
    bool done;
  };
  std::vector<Sample> Play(EUIAnim anim, int frames, const std::function<float()>& read, float dt = kDt) {
    outcome = Run([this, anim] { return ui->UIAnim(target, anim); });
    std::vector<Sample> samples{{read(), outcome->done}};
    for (int i = 0; i < frames; ++i) {
      Frame(dt);
      samples.push_back({read(), outcome->done});
    }
    return samples;
  }

  static constexpr float kDt = 0.125f;  // exact in binary: 0.5 s is four frames
  GameObject* target = nullptr;
  engine::Image* bg = nullptr;
  engine::Image* text = nullptr;
  engine::Image* inactive = nullptr;
  std::shared_ptr<Outcome> outcome;
};

// The fades use the tweening library's default curve (OutQuad: 1 - (1 - t)^2).
TEST_F(UiAnimTest, FadeInTakesEveryActiveGraphicFromZeroToItsAlphaInHalfASecond) {
  const auto samples = Play(EUIAnim::FadeIn, 5, [this] { return text->alpha(); });
  const float outQuad[] = {0, 0.4375f, 0.75f, 0.9375f, 1, 1};
  for (int k = 0; k <= 5; ++k) EXPECT_FLOAT_EQ(samples[k].value, 0.8f * outQuad[k]) << "frame " << k;
  for (int k = 0; k < 4; ++k) EXPECT_FALSE(samples[k].done) << "frame " << k;
  EXPECT_TRUE(samples[4].done) << "completes when 0.5 s of game time have passed";
  EXPECT_FLOAT_EQ(bg->alpha(), 1);
  EXPECT_FLOAT_EQ(inactive->alpha(), 0.6f) << "graphics on inactive objects are left alone";
}

TEST_F(UiAnimTest, FadeOutLeavesTheGraphicsAtAlphaZero) {
  const auto samples = Play(EUIAnim::FadeOut, 4, [this] { return bg->alpha(); });
  const float outQuad[] = {0, 0.4375f, 0.75f, 0.9375f, 1};
  for (int k = 0; k <= 4; ++k) EXPECT_FLOAT_EQ(samples[k].value, 1 - outQuad[k]) << "frame " << k;
  EXPECT_TRUE(samples[4].done);
  for (int i = 0; i < 4; ++i) Frame(kDt);
  EXPECT_FLOAT_EQ(bg->alpha(), 0) << "nothing is restored";
  EXPECT_FLOAT_EQ(text->alpha(), 0);
  EXPECT_FLOAT_EQ(inactive->alpha(), 0.6f);
}

TEST_F(UiAnimTest, ScaleInGrowsFromZeroPastTheScaleAndBackWithOutBack) {
  const auto samples = Play(EUIAnim::ScaleIn, 4, [this] { return target->transform()->localScale().x; });
  // OutBack, overshoot 1.70158: (t-1)^2 ((s+1)(t-1) + s) + 1.
  const float outBack[] = {0, 0.817410f, 1.087698f, 1.064137f, 1};
  for (int k = 0; k <= 4; ++k) EXPECT_NEAR(samples[k].value, 2 * outBack[k], 1e-4f) << "frame " << k;
  EXPECT_FALSE(samples[3].done);
  EXPECT_TRUE(samples[4].done);
  EXPECT_EQ(target->transform()->localScale(), engine::Vector3(2, 2, 2));
}

TEST_F(UiAnimTest, ScaleOutShrinksToZeroInAThirdOfASecondWithInBack) {
  const float dt = 0.0625f;  // 0.3 s ends within the fifth frame
  const auto samples = Play(
      EUIAnim::ScaleOut, 5, [this] { return target->transform()->localScale().y; }, dt);
  // InBack: t^2 ((s+1) t - s), at t = k * 0.0625 / 0.3; it first grows a little.
  const float inBack[] = {0, -0.049425f, -0.099986f, -0.005114f, 0.381762f, 1};
  for (int k = 0; k <= 4; ++k) EXPECT_NEAR(samples[k].value, 2 * (1 - inBack[k]), 1e-4f) << "frame " << k;
  EXPECT_GT(samples[1].value, 2.0f);
  EXPECT_FALSE(samples[4].done);
  EXPECT_TRUE(samples[5].done);
  EXPECT_EQ(target->transform()->localScale(), engine::Vector3(0, 0, 0)) << "a scaled-out element stays at 0";
}

TEST_F(UiAnimTest, NoneAndUnknownValuesCompleteAtOnceAndTouchNothing) {
  for (EUIAnim anim : {EUIAnim::None, static_cast<EUIAnim>(9)}) {
    auto done = Run([this, anim] { return ui->UIAnim(target, anim); });
    EXPECT_TRUE(done->done);
    EXPECT_EQ(done->error, "");
  }
  auto none = Run([this] { return ui->UIAnim(nullptr, EUIAnim::None); });
  EXPECT_TRUE(none->done) << "no target is needed to do nothing";
  EXPECT_FLOAT_EQ(bg->alpha(), 1);
  EXPECT_EQ(engine::DOTween::TotalActiveTweens(), 0);
}

TEST_F(UiAnimTest, AFadeOnAnObjectWithoutGraphicsStillTakesHalfASecond) {
  GameObject* empty = GameObject::Create("Empty", nullptr, engine::TransformKind::Rect);
  target = empty;
  const auto samples = Play(EUIAnim::FadeIn, 4, [] { return 0.0f; });
  EXPECT_FALSE(samples[3].done);
  EXPECT_TRUE(samples[4].done);
  EXPECT_EQ(engine::DOTween::TotalActiveTweens(), 0);
}

}  // namespace
}  // namespace quarle::testing
