// The delayed unload on exact game time: the periodic check, the grace period of overdue
// candidates, one check per frame at most.

#include "engine/bundle/asset_bundle.h"
#include "engine/core/game_object.h"
#include "tests/assets/bundle_loader_fixture.h"

namespace quarle::testing {
namespace {

using engine::TextAsset;

// Follows one bundle and its dependency from a delayed unload request to the moment they are gone.
// UnloadDelay gives back references and makes the bundle a candidate with a time left. The
// component gathers game time in `unloadtime`, and each check takes 10 s off that clock and off
// the candidate's time left. Checks steps one-second frames up to a given number of checks, so the
// tests can state exact times and counts. The set-up leaves the panel loaded with one reference
// and the clock at zero.
const std::string kPanel = "ui/panel.brund3d";
const std::string kIcons = "ui/icons.brund3d";

class UnloadDelayTest : public BundleLoaderTest {
 protected:
  void SetUp() override {
    BundleLoaderTest::SetUp();
    // The panel is packed with the icons as its dependency, so unloading it has to release the
    // icons too.
    Pack({{kPanel, {Text("panel", "p")}, {kIcons}}, {kIcons, {Text("icons", "i")}, {}}});
    InitializeFront();  // frames of zero length: the check's clock has not moved
    auto load = Run([&] { return front->LoadAsset<TextAsset>("UI/Panel", "panel"); });
    ASSERT_TRUE(StepUntil([&] { return load->ended(); }));
    ASSERT_TRUE(load->value && *load->value);
    component = engine::GameObject::Find("AssetBundleManager")->GetComponent<AssetBundleManager>();
    ASSERT_NE(component, nullptr);
    ASSERT_EQ(component->unloadtime, 0.0f);
  }
  // Steps one-second frames until `n` more checks have run; game time after each check.
  std::vector<float> Checks(int n) {
    std::vector<float> at;
    for (int i = 0; i < n; ++i) {
      const float before = component->unloadtime;
      float last = before;
      for (int frame = 0; frame < 12; ++frame) {
        Frame(1.0f);
        // A frame adds 1 s and a check takes 10 s off, so the clock goes 10, then 11 - 10 = 1. A
        // fall therefore marks a check, and from zero it comes in the eleventh frame, within the
        // limit of 12.
        if (component->unloadtime < last) break;
        last = component->unloadtime;
      }
      EXPECT_LT(component->unloadtime, last) << "no check within 12 s";
      at.push_back(player->time());
    }
    return at;
  }
  AssetBundleManager* component = nullptr;
};

TEST_F(UnloadDelayTest, ABundleIsUnloadedAtTheThirdCheckAfterAThirtySecondDelay) {
  front->UnloadDelay("UI/Panel", 30, 1);
  // Zero references is not the same as unloaded: Count gives 0 while the bundle waits and no value
  // once it is gone.
  EXPECT_EQ(Count(kPanel), 0);
  EXPECT_EQ(Loaded(kPanel)->m_LeftTime, 30.0f);
  const float start = player->time();
  // The first check runs when more than 10 s have gathered: in the frame ending at 11 s.
  EXPECT_EQ(Checks(2), (std::vector<float>{start + 11.0f, start + 21.0f}));
  EXPECT_EQ(Loaded(kPanel)->m_LeftTime, 10.0f);
  EXPECT_TRUE(Count(kPanel).has_value());
  EXPECT_EQ(Checks(1), std::vector<float>{start + 31.0f});
  EXPECT_FALSE(Count(kPanel).has_value()) << "left time 0 < 1 with no references";
  EXPECT_FALSE(Count(kIcons).has_value()) << "its dependency gave back its reference";
  EXPECT_TRUE(AssetBundleManager::m_RemoveAssetBundles.empty());
  EXPECT_EQ(engine::AssetBundle::GetLoaded(kPanel), nullptr);
}

TEST_F(UnloadDelayTest, ALongFrameRunsOneCheckAndKeepsTheRemainder) {
  front->UnloadDelay("UI/Panel", 30, 1);
  Frame(45.0f);
  EXPECT_EQ(component->unloadtime, 35.0f);
  EXPECT_EQ(Loaded(kPanel)->m_LeftTime, 20.0f) << "one check only";
  // Adds no time, but the 35 s left over still exceed 10, so the next check runs.
  Frame(0.0f);
  EXPECT_EQ(component->unloadtime, 25.0f);
  EXPECT_EQ(Loaded(kPanel)->m_LeftTime, 10.0f);
  Frame(0.0f);
  EXPECT_FALSE(Count(kPanel).has_value());
  Frame(0.0f);
  EXPECT_EQ(component->unloadtime, 5.0f) << "the clock runs on without candidates";
}

TEST_F(UnloadDelayTest, AnOverdueCandidateStillReferencedIsDroppedOrGivesBackOneReference) {
  auto again = Run([&] { return front->LoadAsset<TextAsset>("UI/Panel", "panel"); });
  ASSERT_TRUE(StepUntil([&] { return again->ended(); }));
  ASSERT_EQ(Count(kPanel), 2);
  front->UnloadDelay("UI/Panel", 0, 1);  // one reference is never given back

  AssetBundleManager::UnloadFaultSub = false;
  // The time left starts at 0 and loses 10 per check, reaching -600 after 60. The limit itself is
  // still tolerated; the 61st check goes past it.
  Checks(60);
  EXPECT_EQ(Loaded(kPanel)->m_LeftTime, -600.0f) << "not yet below the grace period";
  Checks(1);
  EXPECT_EQ(Count(kPanel), 1) << "dropped from the candidates, still loaded";
  EXPECT_TRUE(AssetBundleManager::m_RemoveAssetBundles.empty());
  // No longer a candidate, the bundle is not touched by further checks.
  Checks(10);
  EXPECT_EQ(Count(kPanel), 1);

  AssetBundleManager::UnloadFaultSub = true;
  // A last argument of 0 makes the bundle a candidate again without giving back a reference.
  front->UnloadDelay("UI/Panel", 0, 0);
  Checks(61);
  EXPECT_EQ(Count(kPanel), 0) << "the forgotten reference is given back";
  EXPECT_EQ(Loaded(kPanel)->m_LeftTime, 600.0f);
  // 600 - 59 * 10 = 10, so one more check brings the time left to 0 and unloads the bundle.
  Checks(59);
  EXPECT_EQ(Loaded(kPanel)->m_LeftTime, 10.0f);
  Checks(1);
  EXPECT_FALSE(Count(kPanel).has_value()) << "unloaded 60 checks after the reset";
  EXPECT_FALSE(Count(kIcons).has_value());
}

TEST_F(UnloadDelayTest, ALoadFromACandidateKeepsItLoadedAndCountsAgain) {
  front->UnloadDelay("UI/Panel", 15, 1);
  Checks(1);
  auto again = Run([&] { return front->LoadAsset<TextAsset>("UI/Panel", "panel"); });
  // Holds as soon as the load is requested, before it has ended, so no check in between can unload
  // the bundle.
  EXPECT_TRUE(AssetBundleManager::m_RemoveAssetBundles.empty());
  EXPECT_EQ(Count(kPanel), 1);
  ASSERT_TRUE(StepUntil([&] { return again->ended(); }));
  // Five checks are 50 s, well beyond the 15 s first asked for.
  Checks(5);
  EXPECT_EQ(Count(kPanel), 1);
  // A delay set again on a candidate only resets its time and takes the count down.
  front->UnloadDelay("ui/panel.brund3d", 40, 1);
  // The bundle's file name and its path in another letter case reach the same candidate, and the
  // later 20 replaces the 40.
  front->UnloadDelay("UI/PANEL", 20, 0);
  EXPECT_EQ(Loaded(kPanel)->m_LeftTime, 20.0f);
  EXPECT_EQ(Count(kPanel), 0);
  front->UnloadDelay("UI/Nothing", 20, 1);
  // The unknown name added nothing; the one candidate is the panel.
  EXPECT_EQ(AssetBundleManager::m_RemoveAssetBundles.size(), 1u);
}

}  // namespace
}  // namespace quarle::testing
