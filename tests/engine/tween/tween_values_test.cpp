/*
 * Checks the values that tweens give their properties over time, and the ease curves and TweenPath
 * by themselves. A test of a running tween sets up an object, starts the tween, steps the player
 * by exact amounts and compares the property with a value worked out from the duration and the
 * ease. TweenKinds puts a list of property kinds through one such check, and LoopTable does so
 * with the loop types. Between them they cover From, loops, delays, rotation, paths and unscaled
 * time.
 */
#include <functional>
#include <string>

#include "engine/tween/ease.h"
#include "tests/engine/tween/tween_test_support.h"

namespace quarle::engine::testing {
namespace {

// One property kind: starts the tween (linear, 1 s, from the property's start value `from`
// to `to`) and reads the property as one number to compare.
struct Kind {
  std::string name;
  // Must run before `read`: it creates the object and stores the function that `read` calls, and
  // calling an empty std::function throws.
  std::function<Tween(TweenTest&, float from, float to)> start;
  std::function<float()> read;
};

class TweenKinds : public TweenTest {
 protected:
  std::vector<Kind> Kinds() {
    std::vector<Kind> kinds;
    auto add = [&](std::string name, auto start) {
      // `start` and `read` are separate functions that need the same reader. The shared pointer
      // gives both one slot that stays alive after Kinds returns.
      auto reader = std::make_shared<std::function<float()>>();
      kinds.push_back(
          {name, [start, reader](TweenTest& t, float from, float to) { return start(t, from, to, *reader); },
           [reader] { return (*reader)(); }});
    };
    add("DOFade", [](TweenTest& t, float from, float to, std::function<float()>& read) {
      // MakeImage is protected, so a derived class can reach it only through its own type. The
      // cast holds because the test passes itself, and its class derives from TweenKinds.
      Image* img = static_cast<TweenKinds&>(t).MakeImage();
      img->SetAlpha(from);
      read = [img] { return img->alpha(); };
      return DOFade(img, to, 1);
    });
    add("DOColor", [](TweenTest& t, float from, float to, std::function<float()>& read) {
      Image* img = static_cast<TweenKinds&>(t).MakeImage();
      img->SetColor({from, 0, 0, 1});
      read = [img] { return img->color().r; };
      return DOColor(img, {to, 0, 0, 1}, 1);
    });
    add("DOFillAmount", [](TweenTest& t, float from, float to, std::function<float()>& read) {
      Image* img = static_cast<TweenKinds&>(t).MakeImage();
      img->SetFillAmount(from);
      read = [img] { return img->fillAmount(); };
      return DOFillAmount(img, to, 1);
    });
    add("DOScale", [](TweenTest&, float from, float to, std::function<float()>& read) {
      Transform* tr = GameObject::Create("s")->transform();
      tr->SetLocalScale({from, from, from});
      read = [tr] { return tr->localScale().y; };
      return DOScale(tr, to, 1);
    });
    add("DOMove", [](TweenTest&, float from, float to, std::function<float()>& read) {
      GameObject* parent = GameObject::Create("p");
      parent->transform()->SetLocalScale({2, 2, 2});  // world x = 2 * local x, exactly
      Transform* tr = GameObject::Create("m", parent->transform())->transform();
      // Sets the world position, so the local x is half of it. A tween that wrote its values as
      // local ones would end at 1.4 in the world instead of 0.7.
      tr->SetPosition({from, 0, 0});
      read = [tr] { return tr->position().x; };
      return DOMove(tr, {to, 0, 0}, 1);
    });
    add("DOLocalMove", [](TweenTest&, float from, float to, std::function<float()>& read) {
      Transform* tr = GameObject::Create("m")->transform();
      tr->SetLocalPosition({0, from, 0});
      read = [tr] { return tr->localPosition().y; };
      return DOLocalMove(tr, {0, to, 0}, 1);
    });
    add("DOAnchorPos", [](TweenTest& t, float from, float to, std::function<float()>& read) {
      RectTransform* rt = static_cast<TweenKinds&>(t).MakeImage()->rectTransform();
      rt->SetAnchoredPosition({from, 5});
      read = [rt] { return rt->anchoredPosition().x; };
      return DOAnchorPos(rt, {to, 5}, 1);
    });
    add("To<float>", [](TweenTest&, float from, float to, std::function<float()>& read) {
      // The getter, the setter and the reader all outlive this lambda, so they share ownership of
      // the number.
      auto value = std::make_shared<float>(from);
      read = [value] { return *value; };
      return DOTween::To<float>([value] { return *value; }, [value](float v) { *value = v; }, to, 1);
    });
    return kinds;
  }
};

TEST_F(TweenKinds, EachKindIsLinearInTimeEndsExactlyAndCompletesOnce) {
  for (const Kind& kind : Kinds()) {
    SCOPED_TRACE(kind.name);
    int completed = 0;
    // The distance is 0.4 in 1 s, so 0.25 s gives 0.3 + 0.1 = 0.4 and 0.5 s gives 0.5.
    Tween t = kind.start(*this, 0.3f, 0.7f);
    t.SetEase(Ease::Linear).OnComplete([&] { ++completed; });
    Frames(1, 0.25f);
    EXPECT_NEAR(kind.read(), 0.4f, 1e-5f);
    Frames(1, 0.25f);
    EXPECT_NEAR(kind.read(), 0.5f, 1e-5f);
    // Steps of 0.1 s do not add up to the end exactly; the end value is exact anyway.
    Frames(5, 0.1f);
    EXPECT_EQ(kind.read(), 0.7f);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(t.IsActive());
    // These frames show that a completed tween neither writes the property nor calls back again.
    Frames(3, 0.25f);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(kind.read(), 0.7f);
  }
}

class Starter : public ComponentOf<Starter> {
 public:
  std::function<void()> onUpdate;
  void Update() override {
    // The exchange empties the member before the call, so the function runs in one frame only and
    // may set a new one for later.
    if (onUpdate) std::exchange(onUpdate, nullptr)();
  }
};

TEST_F(TweenTest, ATweenCountsFromTheFrameItWasCreatedIn) {
  Transform* tr = GameObject::Create("t")->transform();
  Frames(2, 0.5f);
  // Created by a component during frame 3: no movement in frame 3, dt seconds in at frame 4.
  auto* starter = GameObject::Create("starter")->AddComponent<Starter>();
  starter->onUpdate = [tr] { DOLocalMove(tr, {1, 0, 0}, 1).SetEase(Ease::Linear); };
  Frames(1, 0.25f);
  EXPECT_EQ(tr->localPosition().x, 0);
  Frames(1, 0.25f);
  EXPECT_FLOAT_EQ(tr->localPosition().x, 0.25f);
  // Created between frames: the next frame is its first.
  Transform* other = GameObject::Create("o")->transform();
  DOLocalMove(other, {1, 0, 0}, 1).SetEase(Ease::Linear);
  Frames(1, 0.25f);
  EXPECT_FLOAT_EQ(other->localPosition().x, 0.25f);
  // Values are current before components run: Update of the same frame sees them.
  float seen = -1;
  // `other` had moved 0.25 before this frame. Reading 0.5 here shows that the tween advanced
  // before this Update ran.
  starter->onUpdate = [&] { seen = other->localPosition().x; };
  Frames(1, 0.25f);
  EXPECT_FLOAT_EQ(seen, 0.5f);
}

TEST(EaseTest, PennerCurvesAtKnownPoints) {
  struct Point {
    Ease ease;
    double t, expected;
  };
  // Some points can be checked by hand: InQuad is 0.5 * 0.5 = 0.25, InOutQuad at 0.25 is 2 *
  // 0.0625 = 0.125, and OutExpo is 1 - 2^-5 = 0.96875. OutBack mirrors InBack, so their values at
  // 0.5 add up to 1.
  const Point points[] = {
      {Ease::Linear, 0.25, 0.25},         {Ease::InQuad, 0.5, 0.25},
      {Ease::OutQuad, 0.5, 0.75},         {Ease::InOutQuad, 0.25, 0.125},
      {Ease::InOutSine, 0.25, 0.1464466}, {Ease::OutSine, 0.5, 0.7071068},
      {Ease::InCubic, 0.5, 0.125},        {Ease::OutBack, 0.5, 1.0876975},
      {Ease::InBack, 0.5, -0.0876975},    {Ease::InOutBack, 0.25, -0.0996818},
      {Ease::OutBounce, 0.5, 0.765625},   {Ease::OutExpo, 0.5, 0.96875},
  };
  for (const Point& p : points)
    EXPECT_NEAR(EaseValue(p.ease, p.t), p.expected, 1e-6) << static_cast<int>(p.ease);
  // Walks the enum by number, so it relies on the values running from 0 to InOutBounce without
  // gaps. The ends must be exact: the plain OutExpo formula would give 1 - 2^-10 at 1.
  for (int e = 0; e <= static_cast<int>(Ease::InOutBounce); ++e) {
    EXPECT_EQ(EaseValue(static_cast<Ease>(e), 0), 0);
    EXPECT_EQ(EaseValue(static_cast<Ease>(e), 1), 1);
  }
  // OutBack peaks about 10% past the end; a smaller overshoot peaks lower.
  double peak = 0, softPeak = 0;
  for (int i = 0; i <= 1000; ++i) {
    peak = std::max(peak, EaseValue(Ease::OutBack, i / 1000.0));
    softPeak = std::max(softPeak, EaseValue(Ease::OutBack, i / 1000.0, 0.5));
  }
  EXPECT_NEAR(peak, 1.0998, 1e-3);
  EXPECT_LT(softPeak, 1.02);
}

TEST_F(TweenTest, ScaleInWithOutBackOvershootsThenSettles) {
  Transform* tr = GameObject::Create("panel")->transform();
  tr->SetLocalScale({2, 2, 2});
  // From turns the tween round: it starts at the given 0 and ends at the scale the panel had,
  // which is 2.
  Tween t = DOScale(tr, 0, 0.5f).From().SetEase(Ease::OutBack);
  EXPECT_EQ(tr->localScale(), Vector3::zero()) << "From jumps to the from-value at once";
  // Two frames make 0.25 s, half the duration, where OutBack stands at 1.0876975; times 2 that is
  // about 2.175.
  Frames(2, 0.125f);
  EXPECT_NEAR(tr->localScale().x, 2 * 1.0876975f, 1e-5f);
  Frames(2, 0.125f);
  EXPECT_EQ(tr->localScale(), (Vector3{2, 2, 2}));
}

TEST_F(TweenTest, ScaleOutWithInBackDipsBelowTheStartFirst) {
  Transform* tr = GameObject::Create("panel")->transform();
  DOScale(tr, 0, 0.3f).SetEase(Ease::InBack);
  // Half-way InBack is -0.0876975, so going from 1 to 0 gives 1 + (0 - 1) * -0.0876975, about
  // 1.088.
  Frames(1, 0.15f);
  EXPECT_NEAR(tr->localScale().x, 1 - (-0.0876975f), 1e-5f) << "it grows a little before shrinking";
  Frames(1, 0.15f);
  EXPECT_EQ(tr->localScale(), Vector3::zero());
}

TEST_F(TweenTest, FromAGivenValueOrRelativeToTheCurrentOne) {
  Image* img = MakeImage();
  img->SetAlpha(0.8f);
  // From with a value sets the start to 0 and makes the current 0.8 the end, so the 0.5 given to
  // DOFade drops out. Half-way is 0.4.
  DOFade(img, 0.5f, 1).SetEase(Ease::Linear).From(0.0f);
  EXPECT_EQ(img->alpha(), 0);
  Frames(1, 0.5f);
  EXPECT_NEAR(img->alpha(), 0.4f, 1e-6f) << "towards the current alpha, not the end value given";
  Frames(1, 0.5f);
  EXPECT_EQ(img->alpha(), 0.8f);

  Transform* tr = GameObject::Create("t")->transform();
  tr->SetLocalPosition({1, 0, 0});
  // With `true` the 10 counts from the current position: the tween starts at 1 + 10 = 11 and runs
  // back to 1.
  DOLocalMove(tr, {10, 0, 0}, 1).From(true);
  EXPECT_EQ(tr->localPosition().x, 11);
  Frames(1, 1);
  EXPECT_EQ(tr->localPosition().x, 1);
  EXPECT_THROW(DOLocalMove(tr, {}, 1).From(1.0f), std::invalid_argument) << "a float for a position tween";
}

TEST_F(TweenTest, EndlessLinearRotationSpinsWithoutDriftOrCompletion) {
  Transform* spinner = GameObject::Create("spinner")->transform();
  int completed = 0, turns = 0;
  // LocalAxisAdd makes -360 a whole turn, although its end orientation equals its start. It turns
  // 120 degrees per second, so 0.75 s gives -90, which reads as 270.
  Tween t = DOLocalRotate(spinner, {0, 0, -360}, 3, RotateMode::LocalAxisAdd)
                .SetLoops(-1)
                .SetEase(Ease::Linear)
                .OnStepComplete([&] { ++turns; })
                .OnComplete([&] { ++completed; });
  Frames(3, 0.25f);
  EXPECT_NEAR(spinner->localEulerAngles().z, 360 - 90, 1e-3f) << "clockwise a quarter turn in 0.75 s";
  // 30.75 s is 10.25 loops, so ten turns are complete and the angle is back where the first check
  // found it. Steps of 0.25 s are exact in binary and add no rounding error.
  Frames(120, 0.25f);  // 30.75 s in all
  EXPECT_NEAR(spinner->localEulerAngles().z, 360 - 90, 1e-3f);
  EXPECT_EQ(turns, 10);
  EXPECT_EQ(completed, 0);
  EXPECT_TRUE(t.IsPlaying());
  t.Complete();
  EXPECT_TRUE(t.IsPlaying()) << "an endless tween cannot be completed";
}

TEST_F(TweenTest, FastRotationTakesTheShortWayRound) {
  Transform* tr = GameObject::Create("t")->transform();
  // From 350 to 10 is 20 degrees forward through 0 or 340 degrees back. The short way is at 0
  // half-way, the long way would be at 180.
  tr->SetLocalEulerAngles({0, 0, 350});
  DOLocalRotate(tr, {0, 0, 10}, 1).SetEase(Ease::Linear);
  Frames(1, 0.5f);
  EXPECT_NEAR(tr->localEulerAngles().z, 0, 1e-3f);
}

struct LoopCase {
  LoopType type;
  float mid;  // value at 1.5 s: half-way through the second loop
  float end;
};

class LoopTable : public TweenTest, public ::testing::WithParamInterface<LoopCase> {};

// After 1.5 s Restart is half-way up again at 0.5, Yoyo is half-way back at 0.5, and Incremental
// has added half a loop to the first one's 1.
INSTANTIATE_TEST_SUITE_P(Loops, LoopTable,
                         ::testing::Values(LoopCase{LoopType::Restart, 0.5f, 1},
                                           LoopCase{LoopType::Yoyo, 0.5f, 0},
                                           LoopCase{LoopType::Incremental, 1.5f, 2}));

TEST_P(LoopTable, TwoLoopsOfOneSecond) {
  const LoopCase c = GetParam();
  float value = 0;
  int steps = 0, completed = 0;
  std::vector<float> atStepEnd;
  DOTween::To<float>([&] { return value; }, [&](float v) { value = v; }, 1, 1)
      .SetEase(Ease::Linear)
      .SetLoops(2, c.type)
      .OnStepComplete([&] {
        ++steps;
        // Stores the value at the moment the loop ends. The second frame runs from 0.75 s to 1.5
        // s, so the tween has to write 1 and call back before it spends the remaining 0.5 s.
        atStepEnd.push_back(value);
      })
      .OnComplete([&] { ++completed; });
  Frames(2, 0.75f);  // the second frame crosses the end of the first loop
  EXPECT_EQ(steps, 1);
  EXPECT_NEAR(value, c.mid, 1e-6f);
  EXPECT_EQ(atStepEnd.front(), 1) << "the first loop is seen to end";
  // This frame reaches 2.25 s, past both loops, and the value must still be exactly the end value.
  Frames(1, 0.75f);
  EXPECT_EQ(value, c.end);
  EXPECT_EQ(steps, 2);
  EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, DelayHoldsTheStartAndCarriesTheRemainder) {
  Transform* tr = GameObject::Create("t")->transform();
  DOLocalMove(tr, {1, 0, 0}, 1).SetEase(Ease::Linear).SetDelay(0.5f);
  Frames(1, 0.25f);
  EXPECT_EQ(tr->localPosition().x, 0);
  tr->SetLocalPosition({-1, 0, 0});  // the start is taken when the delay ends
  // From -1 to 1 in 1 s, the 0.25 s past the delay gives -1 + 2 * 0.25 = -0.5.
  Frames(2, 0.25f);                  // 0.25 s past the delay
  EXPECT_NEAR(tr->localPosition().x, -0.5f, 1e-6f);
}

TEST_F(TweenTest, UnscaledTweensRunWhileTheGameIsPaused) {
  Transform* a = GameObject::Create("a")->transform();
  Transform* b = GameObject::Create("b")->transform();
  DOLocalMove(a, {1, 0, 0}, 1).SetEase(Ease::Linear);
  DOLocalMove(b, {1, 0, 0}, 1).SetEase(Ease::Linear).SetUpdate(true);
  // With a time scale of 0 the game clock stands still, so `a` does not move; SetUpdate(true) lets
  // `b` follow the 0.5 s passed to the step.
  player.SetTimeScale(0);
  Frames(1, 0.5f);
  EXPECT_EQ(a->localPosition().x, 0);
  EXPECT_FLOAT_EQ(b->localPosition().x, 0.5f);
}

TEST_F(TweenTest, PathTweenMovesAtConstantSpeedAndReportsWaypointsInTravelOrder) {
  Transform* figure = GameObject::Create("figure")->transform();
  std::vector<int> reached;
  // The two legs are 10 units each and take 2 s together, so the speed is 10 units per second: the
  // corner comes at 1 s and the middle of the second leg at 1.5 s.
  DOLocalPath(figure, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, 2)
      .SetEase(Ease::Linear)
      .SetLoops(2, LoopType::Yoyo)
      .OnWaypointChange([&](int i) { reached.push_back(i); });
  Frames(2, 0.5f);
  EXPECT_EQ(figure->localPosition(), (Vector3{10, 0, 0}));
  Frames(1, 0.5f);
  EXPECT_EQ(figure->localPosition(), (Vector3{10, 5, 0}));
  // These 2.5 s bring the total to 4 s, the end of the second loop. The far waypoint is reported
  // once at the turn, not once for each direction.
  Frames(5, 0.5f);  // back along the path
  EXPECT_EQ(figure->localPosition(), Vector3::zero());
  EXPECT_EQ(reached, (std::vector<int>{0, 1, 2, 1, 0}));
}

TEST(TweenPathTest, CatmullRomPassesThroughEveryWaypoint) {
  // Each chord is the long side of a 3-4-5 triangle, so the straight path is 15 long. Its middle,
  // at 7.5, lies half-way between the second and third points, at (6, 1.5).
  const std::vector<Vector3> points = {{0, 0, 0}, {4, 3, 0}, {8, 0, 0}, {12, 3, 0}};
  const TweenPath curve(points, PathType::CatmullRom, 20);
  const TweenPath straight(points, PathType::Linear, 20);
  EXPECT_GT(curve.length(), straight.length()) << "a curve is longer than the chords";
  for (int i = 0; i < 4; ++i) {
    const Vector3 p = curve.PointAtDistance(curve.WaypointDistance(i));
    EXPECT_NEAR(p.x, points[i].x, 1e-4f);
    EXPECT_NEAR(p.y, points[i].y, 1e-4f);
  }
  EXPECT_FLOAT_EQ(straight.length(), 15);
  EXPECT_EQ(straight.PointAt(0.5), (Vector3{6, 1.5f, 0}));
}

TEST_F(TweenTest, DelayedCallRunsOnceAfterItsDelay) {
  int calls = 0;
  DOTween::DelayedCall(0.5f, [&] { ++calls; });
  Frames(1, 0.25f);
  EXPECT_EQ(calls, 0);
  // The first of these frames reaches the 0.5 s delay; the other three show that the call does not
  // repeat.
  Frames(4, 0.25f);
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace quarle::engine::testing
