// The cold start of `quarle play` to the hot-fix entry point, against the bare start of the
// CLI runtime, in the same run. Both are spawned processes, timed from just before the spawn.
//
//   ClrStart     build/bench/clr_start: a program that starts the runtime through the
//                engine's CLI host (interpreter, as on devices), loads an empty assembly
//                (compiled with mcs at build time) and exits; timed to its exit
//   Play/fps:N   the built `quarle play` on the sample game as the production channel ships
//                it (build/demo-game-production), `--fps N`, against `quarle serve` over
//                https with the build's demo certificate (`--server URL --trust-ca FILE`, as
//                samples/demo/run/demo.sh runs it); timed to its first hot-fix line
//                ("HotFix_Quarle started"), then ended. The data folder already holds the
//                update (an untimed first run downloaded it), so the version check finds
//                nothing to download; the run fails when the resource host saw a request for
//                a resource during the timed starts. Counter vs_clr_start = the median of its
//                time / the time of a ClrStart run just before it. fps 60 is how the demo runs; fps 1000 leaves out most of
//                the frame pacing, so the difference is what waiting for frames costs.
//                The phases of the start, medians in milliseconds, each from the line that
//                ends the one before (the first from the spawn):
//                  first_line_ms   to the first log line ("Channel info:"): process start,
//                                  the dynamic loader, static initialisation, the player
//                  to_request_ms   to the version request ("VersionUrl:"): settings, the
//                                  persistent data, the loading screen
//                  request_ms      to its reply ("text, "): the https request
//                  to_ui_root_ms   to "InitializeUIRoot...": the resource lists, the bundle
//                                  manager
//                  ui_root_ms      to "CLR runtime started": the UI root, then the runtime
//                  hotfix_ms       to the first hot-fix line: the assemblies and the entry point
//
// Medians of the repetitions (5 by default).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "bench/bench_process.h"
#include "bench/bench_run.h"
#include "engine/clr/clr_domain.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr const char* kEntryLine = "HotFix_Quarle started";
// The lines that end the phases of a start, in the order they come; the last is kEntryLine.
struct Phase {
  const char* counter;
  const char* line;
};
constexpr Phase kPhases[] = {{"first_line_ms", "Channel info:"}, {"to_request_ms", "VersionUrl:"},
                             {"request_ms", "text, "},           {"to_ui_root_ms", "InitializeUIRoot..."},
                             {"ui_root_ms", "CLR runtime started"}, {"hotfix_ms", kEntryLine}};
constexpr std::size_t kPhaseCount = std::size(kPhases);
constexpr std::chrono::seconds kStartTimeout{60};

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int CountOf(const std::string& text, const std::string& fragment) {
  int count = 0;
  for (std::size_t at = text.find(fragment); at != std::string::npos; at = text.find(fragment, at + 1))
    ++count;
  return count;
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
  return values[values.size() / 2];
}

// The server, the folders and the updated data folder, made once per process.
class StartSetup {
 public:
  StartSetup() {
    const fs::path build = quarle::engine::ClrDomain::ExecutableDir() / "..";
    quarle_ = (build / "app" / "quarle").string();
    clrStart_ = (build / "bench" / "clr_start").string();
    emptyAssembly_ = (build / "bench" / "empty_assembly.dll").string();
    game_ = (build / "demo-game-production").string();
    caFile_ = (build / "demo-tls" / "ca.pem").string();
    work_ = fs::temp_directory_path() / ("quarle-bench-start-" + std::to_string(getpid()));
    fs::create_directories(work_);
    data_ = (work_ / "data").string();
    serveOut_ = work_ / "serve.out";

    const fs::path reply = work_ / "reply.json";
    std::ofstream(reply) << "\"error\"";
    const fs::path tls = build / "demo-tls";
    if (!server_.Start(
            {quarle_, "serve", "--root", (build / "demo-remote").string(), "--reply", reply.string(), "--tls",
             (tls / "server.pem").string(), (tls / "server.key").string()},
            serveOut_)) {
      failure_ = "quarle serve did not start";
      return;
    }
    const std::string prefix = "quarle serve: listening on ";
    server_.ReadUntil(
        [&](const std::string& line) {
          if (line.rfind(prefix, 0) == 0) url_ = line.substr(prefix.size());
          return !url_.empty();
        },
        std::chrono::seconds(10));
    if (url_.empty()) {
      failure_ = "quarle serve did not say where it listens";
      return;
    }
    // The sample's reply, pointing at this server.
    std::string text = ReadAll(QUARLE_SOURCE_DIR "/samples/demo/run/version-reply.json");
    const std::string port = url_.substr(url_.rfind(':') + 1, url_.size() - url_.rfind(':') - 2);
    for (std::size_t at; (at = text.find("@PORT@")) != std::string::npos;) text.replace(at, 6, port);
    std::ofstream(reply) << text;

    // The first start downloads the update; the timed ones find it in place.
    if (!StartPlay(60).has_value()) {
      failure_ = "the first quarle play did not reach the hot-fix entry point";
      return;
    }
    if (ReadAll(fs::path(data_) / "Android" / "ABFiles.txt").rfind("2|", 0) != 0) {
      failure_ = "the first quarle play did not store the update";
      return;
    }
  }

  ~StartSetup() {
    server_.Kill();
    std::error_code ignored;
    fs::remove_all(work_, ignored);
  }

  // Seconds from the spawn to the hot-fix entry line; nothing when it did not come. `phases`,
  // when given, gets the seconds of each phase (zero for one whose line did not show).
  std::optional<double> StartPlay(int fps, std::array<double, kPhaseCount>* phases = nullptr) {
    quarle::bench::ChildProcess play;
    const Clock::time_point start = Clock::now();
    if (!play.Start({quarle_, "play", "--game", game_, "--data", data_, "--server", url_, "--trust-ca",
                     caFile_, "--fps", std::to_string(fps), "--seconds", "120"}))
      return std::nullopt;
    std::array<Clock::time_point, kPhaseCount> ends{};
    std::size_t next = 0;
    const bool reached = play.ReadUntil(
        [&](const std::string& line) {
          for (std::size_t i = next; i < kPhaseCount; ++i)
            if (line.find(kPhases[i].line) != std::string::npos) {
              ends[i] = Clock::now();
              next = i + 1;
              break;
            }
          return line.find(kEntryLine) != std::string::npos;
        },
        kStartTimeout);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    play.Kill();
    if (!reached) return std::nullopt;
    if (phases != nullptr) {
      Clock::time_point from = start;
      for (std::size_t i = 0; i < kPhaseCount; ++i) {
        if (ends[i] == Clock::time_point{}) {
          (*phases)[i] = 0;
          continue;
        }
        (*phases)[i] = std::chrono::duration<double>(ends[i] - from).count();
        from = ends[i];
      }
    }
    return seconds;
  }

  // Seconds from the spawn to the exit of the bare runtime start; nothing when it failed.
  std::optional<double> StartClr() {
    const Clock::time_point start = Clock::now();
    const int status = quarle::bench::RunProcess({clrStart_, emptyAssembly_});
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (status != 0) return std::nullopt;
    return seconds;
  }

  // Resource requests the server has answered so far.
  int ResourceRequests() const { return CountOf(ReadAll(serveOut_), " /res/"); }

  const std::string& failure() const { return failure_; }

 private:
  std::string quarle_, clrStart_, emptyAssembly_, game_, caFile_, data_, url_, failure_;
  fs::path work_, serveOut_;
  quarle::bench::ChildProcess server_;
};

StartSetup& TheSetup() {
  static StartSetup setup;
  return setup;
}

void ClrStart(benchmark::State& state) {
  StartSetup& setup = TheSetup();
  for (auto _ : state) {
    const std::optional<double> seconds = setup.StartClr();
    if (!seconds) {
      state.SkipWithError("the bare runtime start failed");
      return;
    }
    state.SetIterationTime(*seconds);
  }
}

void Play(benchmark::State& state) {
  StartSetup& setup = TheSetup();
  if (!setup.failure().empty()) {
    state.SkipWithError(setup.failure().c_str());
    return;
  }
  const int requestsBefore = setup.ResourceRequests();
  std::array<std::vector<double>, kPhaseCount> phases;
  std::vector<double> ratios;
  for (auto _ : state) {
    // The anchor alternates with the measured start, so that both see the same machine.
    const std::optional<double> clr = setup.StartClr();
    std::array<double, kPhaseCount> phase{};
    const std::optional<double> seconds = setup.StartPlay(static_cast<int>(state.range(0)), &phase);
    if (!seconds) {
      state.SkipWithError("quarle play did not reach the hot-fix entry point");
      return;
    }
    state.SetIterationTime(*seconds);
    if (clr) ratios.push_back(*seconds / *clr);
    for (std::size_t i = 0; i < kPhaseCount; ++i) phases[i].push_back(phase[i]);
  }
  for (std::size_t i = 0; i < kPhaseCount; ++i) state.counters[kPhases[i].counter] = Median(phases[i]) * 1e3;
  if (setup.ResourceRequests() != requestsBefore) {
    state.SkipWithError("a timed start downloaded resources: the data folder was not up to date");
    return;
  }
  state.counters["vs_clr_start"] = Median(ratios);
}

BENCHMARK(ClrStart)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);
BENCHMARK(Play)
    ->Name("Play/fps")
    ->Arg(60)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);

}  // namespace

int main(int argc, char** argv) { return quarle::bench::RunBenchmarks(argc, argv, 5); }
