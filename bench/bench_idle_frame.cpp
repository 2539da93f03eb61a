// One idle frame of the started game against one frame of an empty player, in the same run,
// and the same idle frame with static panels on its screen.
//
//   IdleFrame/N  the sample game up as the production channel ships it (the start-up
//                component, every manager of Mgr::Initialize, the UI root and its screens, the
//                version check done, the hot-fix code started, interpreted as on devices, and
//                called every frame, nothing else going on), with N static panels (an Image
//                and a Text below it, no per-frame work of their own) under its first canvas.
//                Time: the idle frame with the panels, Player::Step.
//   Counters, medians over rounds that alternate the paths in the same process:
//     empty_ns        Player::Step of a player with an empty scene: the player layer's own cost
//                     of a frame (input, the frame pump's steps of this process, the phases
//                     over no component)
//     plain_ns        the idle frame without the panels
//     vs_empty        plain_ns / empty_ns
//     above_plain_ns  the idle frame with the panels minus plain_ns (0 panels: 0)
//
// The start runs once per process, in the process, before the first round: the production copy
// of the sample (build/demo-game-production) over an empty persistent data folder, against the
// resource host and version server (tools::ResourceServer) over https with the build's demo
// certificate, serving the sample's newer resource version (build/demo-remote). It updates,
// loads the hot-fix assembly from the downloaded bundle, calls its entry point and shows its
// screens; twenty seconds of game time later every screen animation has ended and the frames
// that follow are idle. The panels of a round are made before it and destroyed after it,
// outside the timed frames, and have a few frames to lay out and build their meshes first.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "assets/asset_bundle_manager.h"
#include "bench/bench_run.h"
#include "engine/bundle/bundle_worker.h"
#include "engine/clr/clr_domain.h"
#include "engine/core/game_object.h"
#include "engine/core/player.h"
#include "engine/log/engine_log.h"
#include "engine/net/web_request.h"
#include "engine/net/web_request_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "hotfix/hot_fix_tasks.h"
#include "hotfix/ilr_mgr.h"
#include "shell/app_setting.h"
#include "shell/main/game_components.h"
#include "shell/main/main.h"
#include "tools/serve.h"

namespace {

namespace fs = std::filesystem;
using namespace quarle;

constexpr float kDt = 1.0f / 60;
constexpr int kStartBudget = 3000;    // frames until the entry point ran
constexpr float kSettleSeconds = 20;  // game time after it, until the screens rest

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
  return values[values.size() / 2];
}

// The started game; made at the first IdleFrame, kept for the rest of the process (the CLI
// runtime starts once per process).
class StartedGame {
 public:
  bool Start(std::string& failure) {
    const fs::path build = engine::ClrDomain::ExecutableDir() / "..";
    const fs::path tls = build / "demo-tls";
    work_ = fs::temp_directory_path() / ("quarle-bench-idle-" + std::to_string(getpid()));
    fs::create_directories(work_ / "bin");
    fs::copy(build / "demo-game-production", work_ / "game", fs::copy_options::recursive);

    std::ifstream in(QUARLE_SOURCE_DIR "/samples/demo/run/version-reply.json");
    std::stringstream reply;
    reply << in.rdbuf();
    tools::ServeOptions options;
    options.root = build / "demo-remote";
    options.replyFile = work_ / "reply.json";
    options.tlsCert = tls / "server.pem";
    options.tlsKey = tls / "server.key";
    server_ = std::make_unique<tools::ResourceServer>(std::move(options));
    server_->Start();
    std::string text = reply.str();
    for (std::size_t at; (at = text.find("@PORT@")) != std::string::npos;)
      text.replace(at, 6, std::to_string(server_->Port()));
    std::ofstream(work_ / "reply.json") << text;

    engine::WebRequest::SetTrustedCaFile((tls / "ca.pem").string());
    AppSetting::OverrideHttpServer(server_->BaseUrl());
    ILRMgr::FrameworkDir = build / "app";
    RegisterGameComponents();
    fs::current_path(work_ / "bin");

    engine::LogCapture log;
    player_ = std::make_unique<engine::Player>(
        engine::PlayerOptions{.gameDir = (work_ / "game").string(), .dataDir = (work_ / "data").string()});
    player_->LoadFirstScene();
    for (int frame = 0; frame < kStartBudget && !(Main::I != nullptr && Main::I->isStart); ++frame) Frame();
    if (Main::I == nullptr || !Main::I->isStart) {
      const std::vector<std::string> errors = log.Lines(engine::LogType::Error);
      failure =
          "the game did not start: " + (errors.empty() ? std::string("no error logged") : errors.back());
      return false;
    }
    for (float end = player_->time() + kSettleSeconds; player_->time() < end;) Frame();
    // A production channel shows system lines only; the update's own screen is the last one.
    const std::vector<std::string> errors = log.Lines(engine::LogType::Error);
    if (!log.Contains("HotFix_Quarle started") || !log.Contains("(new in this update)") || !errors.empty()) {
      failure =
          "the start was not clean: " + (errors.empty() ? std::string("no screens shown") : errors.front());
      return false;
    }
    return true;
  }

  ~StartedGame() {
    HotFixTasks::ReleaseFloating();
    player_.reset();
    server_.reset();
    std::error_code ignored;
    fs::current_path(fs::temp_directory_path(), ignored);
    fs::remove_all(work_, ignored);
  }

  engine::Player& player() { return *player_; }

 private:
  // One frame once the file, bundle and network work started so far can be delivered.
  void Frame() {
    while (engine::WebRequestSystem::InFlight() > engine::WebRequestSystem::FinishedWaiting() ||
           engine::BundleWorker::InFlight() > engine::BundleWorker::FinishedWaiting())
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    player_->Step(kDt);
  }

  fs::path work_;
  std::unique_ptr<tools::ResourceServer> server_;
  std::unique_ptr<engine::Player> player_;
};

StartedGame* gGame = nullptr;
std::string gFailure;

constexpr int kRounds = 7;
constexpr int kFramesPerPath = 1000;
constexpr int kSettleFrames = 4;  // a new panel's Awake, Start and first mesh

using Clock = std::chrono::steady_clock;

// Nanoseconds per frame of `frames` steps of `player`.
// Not inlined, so that a profiler can collect these frames alone.
[[gnu::noinline]] double TimeFrames(engine::Player& player, int frames) {
  const auto start = Clock::now();
  for (int i = 0; i < frames; ++i) player.Step(kDt);
  return std::chrono::duration<double, std::nano>(Clock::now() - start).count() / frames;
}

double EmptyPlayerFrame() {
  engine::Player empty;  // current while it lives; the game's player is current again after
  empty.Step(kDt);
  return TimeFrames(empty, kFramesPerPath);
}

// `count` panels under the first root canvas: an Image with a Text below it, neither with a
// per-frame step of its own.
engine::GameObject* MakePanels(int count) {
  engine::Transform* canvas = nullptr;
  for (engine::Canvas* c : engine::Canvas::allCanvases())
    if (c->isRootCanvas()) {
      canvas = c->transform();
      break;
    }
  engine::GameObject* root = engine::GameObject::Create("BenchPanels", canvas, engine::TransformKind::Rect);
  for (int i = 0; i < count; ++i) {
    engine::GameObject* panel =
        engine::GameObject::Create("Panel" + std::to_string(i), root->transform(), engine::TransformKind::Rect);
    panel->AddComponent<engine::Image>();
    engine::GameObject* label = engine::GameObject::Create("Label", panel->transform(), engine::TransformKind::Rect);
    label->AddComponent<engine::Text>()->SetText("Panel " + std::to_string(i));
  }
  return root;
}

void IdleFrame(benchmark::State& state) {
  if (gGame == nullptr && gFailure.empty()) {
    gGame = new StartedGame;
    if (!gGame->Start(gFailure)) {
      delete gGame;
      gGame = nullptr;
    }
  }
  if (gGame == nullptr) {
    state.SkipWithError(gFailure.c_str());
    return;
  }
  engine::Player& player = gGame->player();
  const int panels = static_cast<int>(state.range(0));
  for (auto _ : state) {
    std::vector<double> empty, plain, ratio, above, withPanels;
    for (int round = 0; round < kRounds; ++round) {
      empty.push_back(EmptyPlayerFrame());
      plain.push_back(TimeFrames(player, kFramesPerPath));
      ratio.push_back(plain.back() / empty.back());
      double frame = plain.back();
      if (panels > 0) {
        engine::GameObject* root = MakePanels(panels);
        TimeFrames(player, kSettleFrames);
        frame = TimeFrames(player, kFramesPerPath);
        engine::Object::Destroy(root);
        TimeFrames(player, kSettleFrames);
      }
      withPanels.push_back(frame);
      above.push_back(frame - plain.back());
    }
    state.SetIterationTime(Median(withPanels) * 1e-9);
    state.counters["empty_ns"] = Median(empty);
    state.counters["plain_ns"] = Median(plain);
    state.counters["vs_empty"] = Median(ratio);
    state.counters["above_plain_ns"] = Median(above);
  }
}

BENCHMARK(IdleFrame)->Arg(0)->Arg(1000)->Arg(5000)->Iterations(1)->UseManualTime()->Unit(benchmark::kNanosecond);

}  // namespace
int main(int argc, char** argv) {
  engine::EngineLog::SetConsole(false);
  const int status = quarle::bench::RunBenchmarks(argc, argv, 5);
  delete gGame;
  return status;
}
