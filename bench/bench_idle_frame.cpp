// One idle frame of the started game against one frame of an empty player, in the same run.
//
//   EmptyFrame  Player::Step of a player with one empty scene: the player layer's own cost
//               of a frame (input, the frame pump, the phases over no component)
//   IdleFrame   Player::Step once the sample game is up as the production channel ships
//               it: the start-up component, every manager of Mgr::Initialize, the UI root
//               and its screens, the version check done, the hot-fix code started
//               (interpreted, as on devices) and called every frame, nothing else going
//               on; counter vs_empty = its time / EmptyFrame's median
//
// The start runs once per process, in the process, before IdleFrame's first frame: the
// production copy of the sample (build/demo-game-production) over an empty persistent data
// folder, against the resource host and version server (tools::ResourceServer) over https
// with the build's demo certificate, serving the sample's newer resource version
// (build/demo-remote). It updates, loads the hot-fix assembly from the downloaded bundle,
// calls its entry point and shows its screens; twenty seconds of game time later every
// screen animation has ended and the frames that follow are idle.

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
#include "engine/core/player.h"
#include "engine/log/engine_log.h"
#include "engine/net/web_request.h"
#include "engine/net/web_request_system.h"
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

std::vector<double> gEmptyNanos;  // EmptyFrame's time per frame, every repetition

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
  return values[values.size() / 2];
}

void EmptyFrame(benchmark::State& state) {
  const auto start = std::chrono::steady_clock::now();
  {
    engine::Player player;
    for (auto _ : state) player.Step(kDt);
  }
  const double nanos =
      std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
  gEmptyNanos.push_back(nanos / static_cast<double>(state.iterations()));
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
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) player.Step(kDt);
  const double nanos =
      std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
  const double empty = Median(gEmptyNanos);
  state.counters["vs_empty"] = empty > 0 ? nanos / static_cast<double>(state.iterations()) / empty : 0;
}

// In this order: EmptyFrame's median is known before IdleFrame runs, and its player is gone
// before the game's player exists.
BENCHMARK(EmptyFrame);
BENCHMARK(IdleFrame);

}  // namespace

int main(int argc, char** argv) {
  engine::EngineLog::SetConsole(false);
  const int status = quarle::bench::RunBenchmarks(argc, argv, 5);
  delete gGame;
  return status;
}
