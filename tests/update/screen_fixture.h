#pragma once
// Shared by the suites of the version check's screens: a player on a game folder (the
// sample game by default) with a fresh data folder, every UI component type registered,
// the task manager, and optionally the UI manager on a "UICanvas" object, so that the
// dialog animations run as in the game. Frames are stepped with exact game time and a
// frame budget.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "assets/ui_mgr.h"
#include "engine/android/simulated_device.h"
#include "engine/core/game_object.h"
#include "engine/core/player.h"
#include "engine/log/engine_log.h"
#include "engine/tween/dotween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_components.h"
#include "shell/edition_seam.h"
#include "shell/mgr.h"
#include "tasks/c_task_mgr.h"
#include "tests/support/test_support.h"
#include "ui/framework_ui_components.h"
#include "update/update_components.h"
#include "update/ver_check_lang.h"

namespace quarle::testing {

class ScreenTest : public ::testing::Test {
 protected:
  // 1/16 s: exact in binary, so 0.5 s is eight frames and time sums carry no rounding.
  static constexpr float kDt = 0.0625f;

  void SetUp() override {
    engine::EngineLog::SetConsole(false);
    engine::RegisterUiComponents();
    RegisterFrameworkUiComponents();
    RegisterUpdateComponents();
    engine::SimulatedDevice::Reset();
    VerCheckLang::ResetForTests();
  }

  void TearDown() override {
    StopPlayer();
    VerCheckLang::ResetForTests();
    testing_seams::OverridePlatformType(std::nullopt);
    engine::SimulatedDevice::Reset();
    engine::EngineLog::SetConsole(true);
  }

  // The player on `gameDir`, with the task manager; `withUI` adds the UI manager.
  void StartPlayer(const std::filesystem::path& gameDir = SourceDir() / "samples/demo", bool withUI = true) {
    engine::PlayerOptions options;
    options.gameDir = gameDir.string();
    options.dataDir = data.Str();
    player = std::make_unique<engine::Player>(options);
    Mgr::Task = CTaskMgr::Create();
    if (!withUI) return;
    engine::GameObject* canvas = engine::GameObject::Create("UICanvas", nullptr, engine::TransformKind::Rect);
    canvas->AddComponent<engine::Canvas>();
    Mgr::UI = UIMgr::Create();
    Mgr::UI->Initialize();
  }

  // Ends the run (with its managers); a case of a table may then start another.
  void StopPlayer() {
    engine::DOTween::KillAll();
    player.reset();
    Mgr::UI = nullptr;
    Mgr::Task = nullptr;
  }

  void Frame(float dt = kDt) { player->Step(dt); }
  void Frames(int count, float dt = kDt) {
    for (int i = 0; i < count; ++i) Frame(dt);
  }
  // Steps frames until `done` holds; fails instead of hanging when `budget` is spent.
  bool StepUntil(const std::function<bool()>& done, int budget = 120) {
    for (int i = 0; i < budget && !done(); ++i) Frame();
    EXPECT_TRUE(done()) << "not reached within " << budget << " frames";
    return done();
  }

  TempDir data;
  std::unique_ptr<engine::Player> player;
  engine::LogCapture log;
};

}  // namespace quarle::testing
