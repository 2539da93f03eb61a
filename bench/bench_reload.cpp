// The development loop: from a save of a source of the sample game to the first frame of the
// reloaded code, in one `quarle play --watch` run (60 fps, as the demo runs) on a copy of the
// sample's sources (samples/demo/hotfix and bundles) in a temporary folder.
//
//   Reload/code    Main.cs saved (a new file renamed over it, as editors save): compile, unload,
//                  load, start
//   Reload/screen  the login screen's template saved: pack, unload, load, start
//
// Each repetition is one save; the time is taken here, from just before the rename to the
// player's "reloaded HotFix_Quarle in ..." line, which comes as the new code's first frame
// begins. The counters are that line's split, in seconds: compile, pack, unload (the old
// code's tasks, tweens, screens and domain), load (UI root and the new assembly) and start
// (the entry point to the first frame); in_player is the line's own total (from the first
// file event). Medians of 10 repetitions.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <string>

#include "bench/bench_process.h"
#include "bench/bench_run.h"
#include "engine/clr/clr_domain.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class ReloadSetup {
 public:
  ReloadSetup() {
    const fs::path build = quarle::engine::ClrDomain::ExecutableDir() / "..";
    work_ = fs::temp_directory_path() / ("quarle-bench-reload-" + std::to_string(getpid()));
    fs::create_directories(work_ / "bin");
    fs::create_directories(work_ / "src");
    fs::copy(build / "demo-game", work_ / "game", fs::copy_options::recursive);
    fs::copy(QUARLE_SOURCE_DIR "/samples/demo/hotfix", work_ / "src" / "hotfix", fs::copy_options::recursive);
    fs::copy(QUARLE_SOURCE_DIR "/samples/demo/bundles", work_ / "src" / "bundles",
             fs::copy_options::recursive);
    fs::remove(work_ / "src" / "hotfix" / "CMakeLists.txt");
    // The player's development folders are beside its working folder.
    const fs::path cwd = fs::current_path();
    fs::current_path(work_ / "bin");
    const bool started = play_.Start({(build / "app" / "quarle").string(), "play", "--game",
                                      (work_ / "game").string(), "--data", (work_ / "data").string(),
                                      "--watch", (work_ / "src").string(), "--fps", "60"});
    fs::current_path(cwd);
    if (!started) {
      failure_ = "quarle play --watch did not start";
      return;
    }
    if (!play_.ReadUntil(
            [](const std::string& line) {
              return line.find("version check screen closed") != std::string::npos;
            },
            std::chrono::seconds(60)))
      failure_ = "quarle play --watch did not show the sample's screens";
  }

  ~ReloadSetup() {
    play_.Kill();
    std::error_code ignored;
    fs::remove_all(work_, ignored);
  }

  const std::string& failure() const { return failure_; }

  // Saves `file` with `from` replaced by `to`, as an editor does, and waits for the reload line:
  // seconds to it and the line; nothing when it did not come.
  std::optional<double> Save(const fs::path& relative, std::string& line) {
    const fs::path file = work_ / "src" / relative;
    std::string text = ReadAll(file);
    text += "\n";  // every save changes the bytes, the code stays the same
    const fs::path next = file.string() + ".new~";
    std::ofstream(next) << text;
    const Clock::time_point saved = Clock::now();
    fs::rename(next, file);
    const bool reloaded = play_.ReadUntil(
        [&](const std::string& l) {
          if (l.rfind("reloaded HotFix_Quarle in ", 0) != 0) return false;
          line = l;
          return true;
        },
        std::chrono::seconds(30));
    if (!reloaded) return std::nullopt;
    return std::chrono::duration<double>(Clock::now() - saved).count();
  }

 private:
  fs::path work_;
  quarle::bench::ChildProcess play_;
  std::string failure_;
};

ReloadSetup& TheSetup() {
  static ReloadSetup setup;
  return setup;
}

void Reload(benchmark::State& state, const fs::path& file) {
  ReloadSetup& setup = TheSetup();
  if (!setup.failure().empty()) {
    state.SkipWithError(setup.failure().c_str());
    return;
  }
  static const std::regex split(
      R"(in (\d+\.\d+) s: .* \(compile (\d+\.\d+) s, pack (\d+\.\d+) s, unload (\d+\.\d+) s, )"
      R"(load (\d+\.\d+) s, start (\d+\.\d+) s\))");
  for (auto _ : state) {
    std::string line;
    const std::optional<double> seconds = setup.Save(file, line);
    std::smatch m;
    if (!seconds || !std::regex_search(line, m, split)) {
      state.SkipWithError(("no reload line after the save of " + file.string() + ": " + line).c_str());
      return;
    }
    state.SetIterationTime(*seconds);
    const char* names[] = {"in_player", "compile", "pack", "unload", "load", "start"};
    for (int i = 0; i < 6; ++i) state.counters[names[i]] = std::stod(m[i + 1]);
  }
}

BENCHMARK_CAPTURE(Reload, code, fs::path("hotfix/Main.cs"))
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1);
BENCHMARK_CAPTURE(Reload, screen, fs::path("bundles/UI/Login/LoginUI.json"))
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1);

}  // namespace

int main(int argc, char** argv) { return quarle::bench::RunBenchmarks(argc, argv, 10); }
