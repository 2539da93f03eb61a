// The bundle loader through the asset front, on real bundles in a temporary folder loaded by
// file:// URL: shared downloads, dependencies and reference counts, unloading.

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/bundle/asset_bundle.h"
#include "engine/core/game_object.h"
#include "tests/assets/bundle_loader_fixture.h"

namespace quarle::testing {
namespace {

using engine::AssetType;
using engine::TextAsset;

// The loader's keys are lower case and carry the bundle suffix. The front turns a path such as
// "Font/Main" into kFont, so the tests pass paths and check counts by key.
const std::string kScreen = "ui/screen.template.brund3d";
const std::string kAtlas = "uiatlas/common.spriteatlas.brund3d";
const std::string kFont = "font/main.brund3d";

// Packs a chain of three bundles, so counts can be followed through a direct and an indirect
// dependency, and one bundle that stands alone.
class LoaderTest : public BundleLoaderTest {
 protected:
  void SetUp() override {
    BundleLoaderTest::SetUp();
    // The screen needs the atlas directly and the font through the atlas.
    Pack({{kScreen, {Template("Screen")}, {kAtlas}},
          {kAtlas, {Text("common", "atlas")}, {kFont}},
          {kFont, {Text("main", "font")}, {}},
          {"data/hotfix/hotfix_quarle.bytes.brund3d", {Text("HotFix_Quarle", "MZ\x90")}, {}}});
    InitializeFront();
  }
  // The outcome is shared with the running load: its value may be read once StepUntil has seen it
  // end.
  std::shared_ptr<Outcome<std::shared_ptr<TextAsset>>> LoadText(const std::string& path,
                                                                const std::string& asset) {
    return Run([&] { return front->LoadAsset<TextAsset>(path, asset); });
  }
};

TEST_F(LoaderTest, TwoLoadsInOneFrameShareOneDownloadAndCountTwice) {
  auto first = LoadText("Font/Main", "main");
  auto second = LoadText("font/main", "main");
  EXPECT_EQ(AssetBundleManager::m_DownloadingWWWs.size(), 1u);
  // The first request starts the download, the second waits on it as 1. When it ends, the two add
  // up to the count of 2 and the waiting entry is dropped.
  EXPECT_EQ(AssetBundleManager::m_WaitDownloadingNum.at(kFont), 1);
  ASSERT_TRUE(StepUntil([&] { return first->ended() && second->ended(); }));
  ASSERT_TRUE(first->value && *first->value);
  EXPECT_EQ((*first->value)->text(), "font");
  EXPECT_EQ(*first->value, *second->value) << "one bundle, one asset object";
  EXPECT_EQ(Count(kFont), 2);
  EXPECT_TRUE(AssetBundleManager::m_WaitDownloadingNum.empty());
  EXPECT_EQ(AssetBundleManager::loadedAssetBundles, std::vector<std::string>{kFont})
      << "one download started";
  EXPECT_TRUE(AssetBundleManager::m_InProgressOperations.empty());
}

TEST_F(LoaderTest, ABundleIsServedOnlyTogetherWithAllItsDependencies) {
  auto screen = Run([&] { return front->LoadTemplate("UI/Screen", "Screen"); });
  // Each dependency of the transitive closure is requested with the screen.
  EXPECT_EQ(AssetBundleManager::loadedAssetBundles, (std::vector<std::string>{kScreen, kAtlas, kFont}));
  // The record is flat: the screen names just the atlas, and the font is added from the atlas's
  // own dependencies.
  EXPECT_EQ(AssetBundleManager::m_Dependencies.at(kScreen), (std::vector<std::string>{kAtlas, kFont}));
  ASSERT_TRUE(StepUntil([&] { return screen->ended(); }));
  ASSERT_TRUE(screen->done) << screen->error;
  EXPECT_EQ(Count(kScreen), 1);
  EXPECT_EQ(Count(kAtlas), 1);
  EXPECT_EQ(Count(kFont), 1);

  // A dependency unloaded meanwhile holds the bundle back until it is loaded again.
  AssetBundleManager::UnloadAssetBundle(kFont, true, false, true);
  std::string error;
  // The screen itself is still loaded, but it is held back as null without being reported as
  // failed.
  EXPECT_EQ(AssetBundleManager::GetLoadedAssetBundle(kScreen, error), nullptr);
  EXPECT_EQ(error, "");
  auto again = Run([&] { return front->LoadTemplate("UI/Screen", "Screen"); });
  // Counts change at the request, before a frame has run: the screen goes from 1 to 2 while the
  // font's download is still open.
  EXPECT_EQ(Count(kScreen), 2);
  EXPECT_EQ(Count(kAtlas), 1) << "a dependency still loaded is not counted again";
  EXPECT_EQ(AssetBundleManager::GetAssetBundleWWW(kFont) != nullptr, true)
      << "the missing one is requested again";
  ASSERT_TRUE(StepUntil([&] { return again->ended(); }));
  EXPECT_TRUE(again->done) << again->error;
  EXPECT_EQ(Count(kFont), 1);
}

TEST_F(LoaderTest, UnloadingGivesBackReferencesOfTheBundleAndOfItsDependencies) {
  auto a = Run([&] { return front->LoadTemplate("UI/Screen", "Screen"); });
  ASSERT_TRUE(StepUntil([&] { return a->ended(); }));
  auto b = LoadText("UIAtlas/common.spriteatlas", "common");
  ASSERT_TRUE(StepUntil([&] { return b->ended(); }));
  ASSERT_TRUE(b->value && *b->value);
  std::shared_ptr<TextAsset> atlasText = *b->value;
  auto a2 = Run([&] { return front->LoadTemplate("UI/Screen", "Screen"); });
  ASSERT_TRUE(StepUntil([&] { return a2->ended(); }));
  // The first screen load gave screen, atlas and font 1 each, the atlas load made the atlas 2, and
  // the second screen load added to the screen alone, as its dependencies were still loaded.
  EXPECT_EQ(Count(kScreen), 2);
  EXPECT_EQ(Count(kAtlas), 2);

  // Count 2: the screen stays, yet its dependencies each give back one reference and its
  // dependency record is forgotten.
  front->UnloadTemplateAssetBundle("UI/Screen", false, false);
  // From 2, 2 and 1 each count falls by one, so the font reaches 0 and is unloaded at once.
  EXPECT_EQ(Count(kScreen), 1);
  EXPECT_EQ(Count(kAtlas), 1);
  EXPECT_EQ(Count(kFont), std::nullopt) << "the font's only reference came with the screen";
  EXPECT_EQ(AssetBundleManager::m_Dependencies.count(kScreen), 0u);
  EXPECT_EQ(engine::AssetBundle::GetLoaded(kFont), nullptr);

  // Without its assets: what was read from the bundle stays usable.
  front->UnloadAssetBundle("UIAtlas/common.spriteatlas", false, false);
  EXPECT_EQ(Count(kAtlas), std::nullopt);
  EXPECT_FALSE(atlasText->unloaded());

  // Forced, with its assets: gone at once whatever its count, its assets marked unloaded.
  auto text = LoadText("Data/HotFix/HotFix_Quarle.bytes", "HotFix_Quarle");
  auto text2 = LoadText("Data/HotFix/HotFix_Quarle.bytes", "HotFix_Quarle");
  ASSERT_TRUE(StepUntil([&] { return text->ended() && text2->ended(); }));
  ASSERT_TRUE(text->value && *text->value);
  front->UnloadAssetBundle("Data/HotFix/HotFix_Quarle.bytes.brund3d", true, true);
  EXPECT_EQ(Count("data/hotfix/hotfix_quarle.bytes.brund3d"), std::nullopt);
  EXPECT_TRUE((*text->value)->unloaded());
  EXPECT_EQ(AssetBundleManager::loadedAssetBundles, std::vector<std::string>{kScreen});

  // Unloading what is not loaded does nothing.
  front->UnloadAssetBundle("nothing/here", true, true);
  AssetBundleManager::DumpLoadedAssetBundles();
  EXPECT_TRUE(log.Contains("[MEM] dump loaded bundles [1]:    " + kScreen)) << "items joined by four blanks";
}

TEST_F(LoaderTest, ABundleUnloadedAsADependencyGivesBackWhatItHeldAndLoadsAgain) {
  // The atlas holds the font; the screen holds both. The atlas then leaves with the screen:
  // forced, or because the screen held its last reference.
  struct Case {
    const char* what;
    bool force;
  };
  for (const Case c : {Case{"forced", true}, Case{"last reference", false}}) {
    SCOPED_TRACE(c.what);
    auto atlas = LoadText("UIAtlas/common.spriteatlas", "common");
    ASSERT_TRUE(StepUntil([&] { return atlas->ended(); }));
    auto screen = Run([&] { return front->LoadTemplate("UI/Screen", "Screen"); });
    ASSERT_TRUE(StepUntil([&] { return screen->ended(); }));
    // The atlas load gave atlas and font 1 each. The screen is new, so its load adds one to both
    // of its dependencies, unlike a repeated load.
    ASSERT_EQ(Count(kAtlas), 2);
    ASSERT_EQ(Count(kFont), 2);
    // Takes the atlas to 1, so that the screen's unloading brings it to 0 without force.
    if (!c.force) AssetBundleManager::SubReferencedCount(kAtlas);

    AssetBundleManager::UnloadAssetBundle(kScreen, c.force, false, true);
    EXPECT_EQ(Count(kScreen), std::nullopt);
    EXPECT_EQ(Count(kAtlas), std::nullopt);
    // Of the font's 2 references the screen gives back one and the departing atlas the other.
    EXPECT_EQ(Count(kFont), std::nullopt) << "the atlas's reference went with it";
    EXPECT_TRUE(AssetBundleManager::m_Dependencies.empty());

    auto again = LoadText("UIAtlas/common.spriteatlas", "common");
    ASSERT_TRUE(StepUntil([&] { return again->ended(); }));
    ASSERT_TRUE(again->value && *again->value) << again->error;
    EXPECT_EQ(Count(kAtlas), 1);
    EXPECT_EQ(Count(kFont), 1);
    // Empties the loader for the next case, which expects counts built from nothing; the font
    // follows the atlas out.
    AssetBundleManager::UnloadAssetBundle(kAtlas, true, false, true);
    EXPECT_EQ(Count(kFont), std::nullopt);
  }
}

TEST_F(LoaderTest, ABundleWhoseCountFellToZeroRestartsAtOneWhenAskedForAgain) {
  auto a = LoadText("Font/Main", "main");
  ASSERT_TRUE(StepUntil([&] { return a->ended(); }));
  front->UnloadDelay("Font/Main", 30, 3);
  // The third argument is taken off at once: 1 - 3 = -2. The bundle stays loaded below zero,
  // waiting in m_RemoveAssetBundles.
  EXPECT_EQ(Count(kFont), -2);
  EXPECT_EQ(AssetBundleManager::m_RemoveAssetBundles.count(kFont), 1u);
  auto b = LoadText("Font/Main", "main");
  EXPECT_EQ(AssetBundleManager::m_RemoveAssetBundles.count(kFont), 0u) << "the load removes the delay";
  // The count restarts at 1 instead of adding to -2, which would give -1, and it does so before a
  // frame has run.
  EXPECT_EQ(Count(kFont), 1);
  ASSERT_TRUE(StepUntil([&] { return b->ended(); }));

  // The game code's hand-back: a mixed-case name without suffix names the lower-case bundle.
  AssetBundleManager::SubReferencedCount("FONT/Main");
  EXPECT_EQ(Count(kFont), 0) << "counted down, never unloaded";
  AssetBundleManager::SubReferencedCount(kFont);
  EXPECT_EQ(Count(kFont), -1);
}

// An operation whose steps answer as scripted: 1 keeps it in progress, 0 ends it, -1 raises.
using Trace = std::vector<std::string>;

// Lets the manager's pass over its operations be followed call by call: each Update leaves its
// name in the shared trace, before its step is played, so a call that raises is traced too.
class ScriptedOperation final : public AssetBundleLoadOperation {
 public:
  ScriptedOperation(Trace* trace, std::string name, std::vector<int> steps)
      : trace_(trace), name_(std::move(name)), steps_(std::move(steps)) {}
  bool Update() override {
    trace_->push_back(name_);
    // The last step repeats once the script is used up: {1, 0} answers 1, 0, 0. The script must
    // not be empty, as size() - 1 would wrap.
    const int step = steps_[std::min(calls_++, steps_.size() - 1)];
    if (step < 0) throw std::runtime_error(name_ + " failed");
    return step > 0;
  }
  // Never done, so that leaving the list can rest on Update's answer alone.
  bool IsDone() override { return false; }
  float Progress() override { return 0; }
  const std::string& name() const { return name_; }

 private:
  Trace* trace_;
  std::string name_;
  std::vector<int> steps_;
  std::size_t calls_ = 0;
};

TEST_F(LoaderTest, EndedOperationsLeaveTheListInOrderAndOneThatRaisesStaysForTheNextFrame) {
  Trace trace;
  auto& operations = AssetBundleManager::m_InProgressOperations;
  operations.clear();
  for (auto [name, steps] : std::vector<std::pair<std::string, std::vector<int>>>{
           {"A", {1}}, {"B", {0}}, {"C", {-1, 0}}, {"D", {0}}, {"E", {1, 0}}})
    operations.push_back(std::make_shared<ScriptedOperation>(&trace, name, steps));
  const auto names = [&] {
    std::string out;
    for (const auto& operation : operations) out += static_cast<ScriptedOperation&>(*operation).name();
    return out;
  };
  // Update is called directly, not through a frame, so that the exception reaches EXPECT_THROW.
  AssetBundleManager* loader =
      engine::GameObject::Find("AssetBundleManager")->GetComponent<AssetBundleManager>();
  // A stays, B ends, C raises. The list must be consistent at that point: B is already gone, while
  // D and E were not reached.
  EXPECT_THROW(loader->Update(), std::runtime_error);
  EXPECT_EQ(trace, Trace({"A", "B", "C"}));
  EXPECT_EQ(names(), "ACDE") << "the one that raised and the ones not reached stay, in order";
  // C now answers 0 and leaves, D leaves, and E plays its first step, 1, and stays beside A.
  loader->Update();
  EXPECT_EQ(trace, Trace({"A", "B", "C", "A", "C", "D", "E"}));
  EXPECT_EQ(names(), "AE");
  // The operations point to the local trace, so they must not outlive this test in the static
  // list.
  operations.clear();
}

}  // namespace
}  // namespace quarle::testing
