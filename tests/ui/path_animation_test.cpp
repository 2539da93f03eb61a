/*
 * Tests PathGim, which walks a figure along waypoints and sets its animator and mirroring to suit
 * the leg, and the curve points of BezierUtil. The fixture's Start hands over the route first and
 * then the figure; Run steps the player and records when the pose changes. Frames of 1/16 s are
 * exact in binary, so times and many positions are compared without a tolerance.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/player.h"
#include "engine/log/engine_log.h"
#include "engine/tween/dotween.h"
#include "engine/ui/animator.h"
#include "engine/ui/sprite_renderer.h"
#include "engine/ui/ui_components.h"
#include "ui/bezier_util.h"
#include "ui/framework_ui_components.h"
#include "ui/path_gim.h"

namespace quarle::testing {
namespace {

using engine::Vector3;

// A route of four waypoints one unit apart along x: one second a leg with a 3 s pass, and
// frames of 1/16 s, so that every waypoint is reached exactly on a frame.
class PathGimTest : public ::testing::Test {
 protected:
  static constexpr float kStep = 1.0f / 16;
  PathGimTest() {
    engine::EngineLog::SetConsole(false);
    gim = engine::GameObject::Create("route")->AddComponent<PathGim>();
    soldier = engine::GameObject::Create("soldier", gim->transform());
    sprite = soldier->AddComponent<engine::SpriteRenderer>();
    animator = soldier->AddComponent<engine::Animator>();
  }
  ~PathGimTest() override { engine::DOTween::KillAll(); }

  // Four waypoints make three legs, so no leg uses the fourth entry; in wait mode it gives the
  // direction to face at the far end.
  void Start(MoveType type) {
    gim->SetData(false, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}, 3, type,
                 {AniType::RightDown, AniType::RightUp, AniType::LeftUp, AniType::LeftDown});
    gim->SetAni(soldier);
  }
  float X() const { return soldier->transform()->localPosition().x; }
  // Both parts are needed to tell a direction: Move 0 and 1 each serve two directions, told apart
  // by the mirroring. Move 2 is the idle.
  std::string Pose() const {
    return std::string(sprite->flipX ? "mirrored " : "plain ") + std::to_string(animator->GetInteger("Move"));
  }
  // Steps for `seconds`, noting each change of pose as "<second>: <pose>".
  void Run(float seconds) {
    // `last` starts empty, so the first frame run is noted even though no pose came before it.
    for (int i = 0; i < static_cast<int>(std::lround(seconds / kStep)); ++i) {
      player.Step(kStep);
      if (Pose() != last) {
        last = Pose();
        char at[16];
        std::snprintf(at, sizeof at, "%g", player.time());
        poses.push_back(std::string(at) + ": " + last);
      }
    }
  }

  engine::Player player;
  PathGim* gim;
  engine::GameObject* soldier;
  engine::SpriteRenderer* sprite;
  engine::Animator* animator;
  std::string last;
  std::vector<std::string> poses;
};

// Walking back swaps both left with right and up with down: RightDown becomes LeftUp, RightUp
// becomes LeftDown. At 6.5 s the figure is half a second into its third pass, so x is 0.5.
TEST_F(PathGimTest, EachLegWalksInItsDirectionAndTheWayBackUsesTheEntriesBackwards) {
  Start(MoveType::Back);
  Run(6.5f);
  EXPECT_EQ(poses, (std::vector<std::string>{
                       "0.0625: mirrored 0",  // RightDown from the start
                       "1: plain 1",          // waypoint 1: RightUp
                       "2: mirrored 1",       // waypoint 2: LeftUp
                       "3: mirrored 0",       // the far end: back along LeftUp
                       "4: plain 0",          // waypoint 2 again: RightUp backwards
                       "5: mirrored 1",       // waypoint 1: RightDown backwards
                       "6: mirrored 0",       // the start: RightDown forwards again
                   }));
  EXPECT_FLOAT_EQ(X(), 0.5f);
  EXPECT_EQ(gim->testType, AniType::RightDown);
  EXPECT_FALSE(gim->reverse);
}

TEST_F(PathGimTest, WaitModeIdlesAtEachEndForThreeOrFourSecondsThenWalksBack) {
  Start(MoveType::Wait);
  Run(3);
  EXPECT_EQ(poses.back(), "3: plain 2") << "idle facing the last entry, LeftDown";
  std::vector<float> waits;
  for (int end = 0; end < 6; ++end) {
    const float reached = player.time();
    const float x = X();
    int frames = 0;
    // The cap of 96 frames, 6 s, ends the loop if the idling never does. The frame that changes
    // the pose must not move the figure yet; movement shows from the next one.
    while (Pose() == last && frames++ < 16 * 6) {
      player.Step(kStep);
      EXPECT_EQ(X(), x) << "the figure stands still while it idles";
    }
    waits.push_back(player.time() - reached);
    last = Pose();
    // Walk the pass (3 s) to the other end; stop on the frame that ends it.
    while (player.time() - reached - waits.back() < 3) player.Step(kStep);
    last = Pose();
  }
  for (float w : waits) EXPECT_TRUE(w == 3 || w == 4) << w;
  EXPECT_EQ(Pose(), "plain 2") << "six ends later it idles at the far end again";
}

TEST_F(PathGimTest, PausesHoldTheFigureAndALaterPauseReplacesTheTimedRestart) {
  Start(MoveType::Back);
  Run(0.5f);
  gim->Pause(0);
  Run(5);
  EXPECT_FLOAT_EQ(X(), 0.5f) << "held until Resume";
  gim->Resume();
  Run(0.5f);
  EXPECT_FLOAT_EQ(X(), 1);

  gim->Pause(2);
  Run(1);
  // The first pause would have ended one second from here. The check after 9.5 s is past that
  // moment, and the one after 10.5 s is past the end of this pause.
  gim->Pause(10);
  Run(9.5f);
  EXPECT_FLOAT_EQ(X(), 1) << "the first pause's restart was cancelled";
  Run(1);
  EXPECT_GT(X(), 1) << "walking again ten seconds after the second pause";

  // Deactivating the route does not stop the figure, so with Pause ignored it keeps moving.
  gim->gameObject()->SetActive(false);
  const float x = X();
  gim->Pause(0);  // ignored while the element is inactive
  Run(0.25f);
  EXPECT_GT(X(), x);
}

TEST_F(PathGimTest, UnknownDirectionsOnlyResetMoveAndMissingEntriesAreAnError) {
  Start(MoveType::Back);
  Run(0.5f);
  // An unknown value sets Move to 0 and leaves the mirroring alone, so the pose stays mirrored
  // here and plain further down.
  gim->SetMoveAni(static_cast<AniType>(7), false);
  EXPECT_EQ(Pose(), "mirrored 0");
  gim->SetIdleState(AniType::RightUp, true);
  EXPECT_EQ(Pose(), "plain 2");
  gim->SetIdleState(static_cast<AniType>(-1), true);
  EXPECT_EQ(Pose(), "plain 0");
  gim->reverse = true;  // on the first leg going back: there is no entry before the first
  EXPECT_THROW(gim->Resume(), std::out_of_range);

  // Only the component goes, not the route object, so the soldier below it can still be read. gim
  // must not be used from here on.
  engine::Object::DestroyImmediate(gim);
  const float x = X();
  player.Step(kStep);
  EXPECT_EQ(X(), x) << "the movement ends with the component";
}

TEST_F(PathGimTest, ARouteComesFromATemplate) {
  engine::RegisterUiComponents();
  RegisterFrameworkUiComponents();
  const auto doc = nlohmann::json::parse(R"({"name": "Patrol", "components": [{"type": "PathGim", "fields": {
    "reverse": true, "MoveTime": 4, "moveType": "Wait", "WayPoint": [[0, 0, 0], [1, 2, 0]],
    "aniTypeArry": ["LeftUp", 3]}}, {"type": "PeoplePoint"}]})");
  const PathGim* p = engine::BuildFromDocument(doc)->GetComponent<PathGim>();
  EXPECT_TRUE(p->reverse);
  EXPECT_EQ(p->MoveTime, 4);
  EXPECT_EQ(p->moveType, MoveType::Wait);
  EXPECT_EQ(p->WayPoint, (std::vector<Vector3>{{0, 0, 0}, {1, 2, 0}}));
  // An enum in a template can be a name or a number: the 3 reads as RightUp.
  EXPECT_EQ(p->aniTypeArry, (std::vector<AniType>{AniType::LeftUp, AniType::RightUp}));
}

TEST(BezierUtilTest, PointsRunFromJustAfterTheStartToExactlyTheEnd) {
  EXPECT_EQ(BezierUtil::GetBeizerList({0, 0, 0}, {1, 1, 0}, {2, 0, 0}, 2),
            (std::vector<Vector3>{{1, 0.5f, 0}, {2, 0, 0}}));
  EXPECT_EQ(BezierUtil::GetBeizerList({0, 0, 0}, {1, 1, 0}, {2, 0, 0}, 0), std::vector<Vector3>{});
  EXPECT_EQ(BezierUtil::GetBeizerList({0, 0, 0}, {1, 1, 0}, {2, 0, 0}, -3), std::vector<Vector3>{});
  const auto four = BezierUtil::GetBeizerList({0, 0, 0}, {0, 4, 0}, {4, 4, 0}, 4);
  ASSERT_EQ(four.size(), 4u);
  // t = 0.25: 0.5625 * p0 + 0.375 * p1 + 0.0625 * p2.
  EXPECT_EQ(four[0], (Vector3{0.25f, 1.75f, 0}));
  EXPECT_EQ(four[1], (Vector3{1, 3, 0}));
  EXPECT_EQ(four[3], (Vector3{4, 4, 0}));
  // Three control points make this a quadratic curve in spite of the name. t = 0 gives the start,
  // which the lists leave out.
  EXPECT_EQ(BezierUtil::CalculateCubicBezierPoint(0, {1, 2, 3}, {9, 9, 9}, {5, 5, 5}), (Vector3{1, 2, 3}));
}

}  // namespace
}  // namespace quarle::testing
