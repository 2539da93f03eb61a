// The start of the packed sample game as an editor run with the version check off: the start
// task's stages, and what the start-up component forwards to the hot-fix code before and
// after its entry point ran. The editor reads the bundles and the hot-fix assembly from the
// development folders beside the working directory (<work>/Product/AssetBundles/Android,
// <work>/Product/ILR); each test has its own copies, so a stage can be broken for real by
// taking a file away.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "assets/asset_bundle_manager.h"
#include "assets/atlas_loader.h"
#include "assets/ui_mgr.h"
#include "engine/bundle/asset_bundle.h"
#include "engine/clr/clr_runtime.h"
#include "engine/core/game_object.h"
#include "engine/core/player.h"
#include "engine/core/time.h"
#include "engine/log/engine_log.h"
#include "engine/ui/ui_components.h"
#include "hotfix/hot_fix_tasks.h"
#include "hotfix/ilr_mgr.h"
#include "sdk/sdk_manager.h"
#include "shell/app_setting.h"
#include "shell/main/game_components.h"
#include "shell/main/main.h"
#include "shell/mgr.h"
#include "tasks/c_task_mgr.h"
#include "tasks/tasks.h"
#include "tests/support/loopback_server.h"
#include "tests/support/player_io.h"
#include "tests/support/test_support.h"
#include "ui/framework_ui_components.h"
#include "update/update_components.h"

namespace quarle {
namespace {

namespace fs = std::filesystem;
using quarle::testing::TempDir;

constexpr float kFrame = 1.0f / 30.0f;
// What each stage of the start task writes first, in stage order; the entry point's own line
// stands for the call of the entry point.
const std::vector<std::string> kStageMarks = {"Start version check...", "Initialize AssetbundleMgr...",
                                              "InitializeUIRoot...", "是否启用调试", "HotFix_Quarle started"};

// Public: the stage table breaks the copies from outside.
class StartTest : public ::testing::Test {
 public:
  void SetUp() override {
    // Test processes run side by side: each gives its debugger agent a port of its own.
    ILRMgr::DebuggerPort = static_cast<std::uint16_t>(engine::testing::ClosedPort());
    ILRMgr::FrameworkDir = QUARLE_FRAMEWORK_DIR;
    engine::EngineLog::SetConsole(false);
    engine::RegisterUiComponents();
    RegisterFrameworkUiComponents();
    RegisterUpdateComponents();
    AtlasLoader::Register();
    Main::Register();

    savedCwd_ = fs::current_path();
    const fs::path packed = quarle::testing::BuildDir() / "demo-game";
    fs::copy(packed, game.Path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    fs::create_directories(IlrDir());
    fs::create_directories(BundleDir());
    fs::create_directories(work.Path() / "bin");
    fs::copy(packed / "StreamingAssets" / "Android", BundleDir(), fs::copy_options::recursive);
    fs::copy_file(QUARLE_DEMO_HOTFIX_DLL, IlrDir() / "HotFix_Quarle.dll");
    fs::copy_file(std::string(QUARLE_DEMO_HOTFIX_DLL) + ".mdb", IlrDir() / "HotFix_Quarle.pdb");
    fs::current_path(work.Path() / "bin");
  }

  void TearDown() override {
    HotFixTasks::ReleaseFloating();
    player.reset();
    Mgr::ResetForTests();
    AssetBundleManager::ResetForTests();
    for (auto& bundle : engine::AssetBundle::GetAllLoadedAssetBundles()) bundle->Unload(true);
    SDKManager::ResetForTests();
    AppSetting::ResetForTests();
    fs::current_path(savedCwd_);
    engine::EngineLog::SetConsole(true);
  }

  fs::path IlrDir() const { return work.Path() / "Product" / "ILR"; }
  fs::path BundleDir() const { return work.Path() / "Product" / "AssetBundles" / "Android"; }

  // The first scene of an editor run; its start-up component has run its creation step.
  void Boot() {
    player = std::make_unique<engine::Player>(
        engine::PlayerOptions{.gameDir = game.Str(), .dataDir = data.Str(), .editor = true});
    player->LoadFirstScene();
  }
  // One frame, after the file and bundle I/O started so far is ready to be delivered, so
  // every run sees the same frames.
  void Frame(float dt = kFrame) {
    EXPECT_TRUE(quarle::testing::AwaitPlayerIo()) << "I/O did not finish within 10 s";
    player->Step(dt);
  }
  bool StepUntil(const std::function<bool()>& done, int budget = 200, float dt = kFrame) {
    for (int frame = 0; frame < budget && !done(); ++frame) Frame(dt);
    return done();
  }
  // Boots (unless booted) and runs frames until the start task has ended: isStart, or an
  // error written and then ten quiet frames (a failing stage may log before it throws).
  void StartGame() {
    if (!player) Boot();
    std::size_t lines = 0;
    int quiet = 0;
    for (int frame = 0; frame < 300 && !Main::I->isStart; ++frame) {
      Frame();
      quiet = log.Entries().size() == lines ? quiet + 1 : 0;
      lines = log.Entries().size();
      if (quiet >= 10 && !log.Lines(engine::LogType::Error).empty()) break;
    }
  }
  // Boots and starts, failing the test unless the entry point ran.
  void Started() {
    StartGame();
    ASSERT_TRUE(Main::I->isStart) << "the game did not start";
    ASSERT_TRUE(log.Contains("HotFix_Quarle started"));
  }

  TempDir game, data, work;
  std::unique_ptr<engine::Player> player;
  engine::LogCapture log;

 private:
  fs::path savedCwd_;
};

struct StageCase {
  const char* name;
  std::function<void(StartTest&)> breakIt;  // takes away what the stage needs
  std::size_t failingStage;                 // index into kStageMarks; its size: none fails
  const char* error;                        // a fragment of the error the task ended with
};

void PrintTo(const StageCase& c, std::ostream* out) { *out << c.name; }

class StartTaskStages : public StartTest, public ::testing::WithParamInterface<StageCase> {};

TEST_P(StartTaskStages, AFailingStageEndsTheTaskAndTheLaterStagesNeverRun) {
  const StageCase& c = GetParam();
  c.breakIt(*this);
  StartGame();

  const bool started = c.failingStage == kStageMarks.size();
  EXPECT_EQ(Main::I->isStart, started);
  // The stages before the failing one ran, the ones after it never did; the failing one may
  // have failed before or after its first line.
  for (std::size_t stage = 0; stage < kStageMarks.size(); ++stage) {
    if (stage != c.failingStage) {
      EXPECT_EQ(log.Contains(kStageMarks[stage]), stage < c.failingStage) << kStageMarks[stage];
    }
  }
  const std::vector<std::string> errors = log.Lines(engine::LogType::Error);
  if (started) {
    EXPECT_TRUE(errors.empty()) << errors.front();
  } else {
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.back().find(c.error), std::string::npos) << errors.back();
  }
  // The managers exist whatever the start task did; the screen never sleeps.
  EXPECT_NE(Mgr::ILR, nullptr);
  EXPECT_EQ(engine::Screen::sleepTimeout(), engine::SleepTimeout::NeverSleep);
  EXPECT_TRUE(SDKManager::_instance);
}

const StageCase kStageCases[] = {
    {"VersionCheck", [](StartTest& t) { t.game.Write("Resources/VersionCheck/VersionCheckUI.json", "{"); }, 0,
     "is not valid JSON"},
    // Without its screen the check could show no dialog and would wait for ever.
    {"VersionCheckScreenMissing",
     [](StartTest& t) { fs::remove(t.game.Path() / "Resources/VersionCheck/VersionCheckUI.json"); }, 0,
     "Version check screen missing: VersionCheck/VersionCheckUI"},
    {"VersionCheckScreenWithoutItsComponent",
     [](StartTest& t) { t.game.Write("Resources/VersionCheck/VersionCheckUI.json", R"({"name":"VersionCheckUI"})"); },
     0, "Version check screen missing: VersionCheck/VersionCheckUI"},
    {"Assetbundle", [](StartTest& t) { fs::remove(t.BundleDir() / "Android"); }, 1, "Android"},
    {"UIRoot", [](StartTest& t) { fs::remove(t.BundleDir() / "ui" / "uiroot.template.brund3d"); }, 2,
     "The Object you want to instantiate is null."},
    {"HotFixLoad", [](StartTest& t) { fs::remove(t.IlrDir() / "HotFix_Quarle.dll"); }, 3,
     "HotFix_Quarle.dll"},
    {"None", [](StartTest&) {}, kStageMarks.size(), ""},
};

INSTANTIATE_TEST_SUITE_P(Stages, StartTaskStages, ::testing::ValuesIn(kStageCases),
                         [](const ::testing::TestParamInfo<StageCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(StartTest, FramesAndTheBackKeyReachTheHotFixCodeOnlyOnceTheEntryPointRan) {
  // The frame that sets isStart may already forward itself: at most one frame goes on before
  // the gate below.
  Started();
  // Gated as before the entry point: neither the frames nor the key go on.
  Main::I->isStart = false;
  player->KeyDown(engine::KeyCode::Escape);
  for (int i = 0; i < 20; ++i) Frame(0.5f);
  player->KeyUp(engine::KeyCode::Escape);
  Frame(0.5f);
  EXPECT_FALSE(log.Contains("ILRMainCall.BackPress"));

  // From here on every frame goes on, and each press calls BackPress once, however long the
  // key is held.
  Main::I->isStart = true;
  int forwarded = 0;
  const auto step = [&] {
    Frame(0.5f);
    ++forwarded;
  };
  player->KeyDown(engine::KeyCode::Escape);
  for (int i = 0; i < 3; ++i) step();
  EXPECT_EQ(log.Count("ILRMainCall.BackPress"), 1);
  player->KeyUp(engine::KeyCode::Escape);
  player->PressKey(engine::KeyCode::Escape);
  step();
  EXPECT_EQ(log.Count("ILRMainCall.BackPress"), 2);

  // The sample logs its 600th frame call: 599 or 600 of them came after the gate, so none of
  // the 21 gated frames was forwarded.
  while (forwarded < 700 && !log.Contains("hot-fix frames:, 600")) step();
  EXPECT_GE(forwarded, 599);
  EXPECT_LE(forwarded, 600);
}

TEST_F(StartTest, FocusAndQuitReachTheHotFixCodeBeforeTheEntryPointGatesTheFrames) {
  // Before the first frame the managers do not exist yet: focus goes nowhere.
  Boot();
  player->SetFocus(false);
  player->SetFocus(true);
  EXPECT_EQ(Mgr::ILR, nullptr);

  Started();
  Main::I->isStart = false;
  log.Clear();
  player->SetFocus(false);
  EXPECT_FALSE(log.Contains("ILRMainCall.OnFocus")) << "losing focus is not forwarded";
  player->SetFocus(true);
  EXPECT_EQ(log.Count("ILRMainCall.OnFocus"), 1) << "gaining it is, isStart or not";
  player->Quit();
  Frame();
  EXPECT_EQ(log.Count("ILRMainCall.OnApplicationQuit"), 1);
}

TEST_F(StartTest, AfterAFailedStartFocusAndQuitStillGoToTheHostWhichHasNothingLoaded) {
  fs::remove(IlrDir() / "HotFix_Quarle.dll");
  StartGame();
  ASSERT_FALSE(Main::I->isStart);
  ASSERT_NE(Mgr::ILR, nullptr);
  EXPECT_FALSE(Mgr::ILR->HotFixAssembly()) << "the host exists, the assembly never loaded";
  const std::size_t errors = log.Lines(engine::LogType::Error).size();
  player->PressKey(engine::KeyCode::Escape);
  Frame();
  player->SetFocus(false);
  player->SetFocus(true);
  player->Quit();
  Frame();
  EXPECT_EQ(log.Lines(engine::LogType::Error).size(), errors)
      << "nothing fails on the way: " << log.Lines(engine::LogType::Error).back();
  EXPECT_FALSE(log.Contains("ILRMainCall."));
}

TEST_F(StartTest, DestroyingTheStartUpComponentDisposesTheManagersAndStopsTheirTasks) {
  StartGame();
  // The next frame's wait of a task that would otherwise run on.
  bool stopped = false;
  Mgr::Task->Run(RoutineBase::WaitForSeconds(1000.0f), [&](std::exception_ptr) { stopped = true; });
  engine::Object::DestroyImmediate(Main::I->gameObject());
  EXPECT_TRUE(stopped);
  EXPECT_NE(Mgr::Task, nullptr) << "the slots keep their managers";
  EXPECT_EQ(Main::I, nullptr);
}

// A declared internal call without its native fails only when hot-fix code first calls the
// member, and a native whose declaration went away binds nothing: after a start such as
// `quarle play` makes (its component registration, every manager, the SDK bridge, the
// hot-fix load), the natives registered and the extern methods of Quarle.Framework.dll are
// the same list, whoever registered them.
TEST_F(StartTest, EveryDeclaredInternalCallHasItsNativeAndEveryNativeItsDeclaration) {
  RegisterGameComponents();
  Started();
  const std::vector<std::string> declared = Mgr::ILR->FrameworkAssembly().InternalCallNames();
  ASSERT_TRUE(std::ranges::binary_search(declared, std::string("Quarle.Native.ShellNative::GetInt")))
      << "the declarations are read";
  std::vector<std::string> registered;
  for (std::string name : engine::ClrRuntime::InternalCallNames()) {
    name = name.substr(0, name.find('('));  // a name may carry its signature
    registered.push_back(std::move(name));
  }
  std::ranges::sort(registered);
  registered.erase(std::unique(registered.begin(), registered.end()), registered.end());
  std::vector<std::string> withoutNative, withoutDeclaration;
  std::ranges::set_difference(declared, registered, std::back_inserter(withoutNative));
  std::ranges::set_difference(registered, declared, std::back_inserter(withoutDeclaration));
  EXPECT_EQ(withoutNative, std::vector<std::string>{}) << "declared, never registered";
  EXPECT_EQ(withoutDeclaration, std::vector<std::string>{}) << "registered, declared nowhere";
}

}  // namespace
}  // namespace quarle
