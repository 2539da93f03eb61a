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
//                a resource during the timed starts. Counter vs_clr_start = its time /
//                ClrStart's median. fps 60 is how the demo runs; fps 1000 leaves out most of
//                the frame pacing, so the difference is what waiting for frames costs.
//
// Medians of the repetitions (5 by default).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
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

  // Seconds from the spawn to the hot-fix entry line; nothing when it did not come.
  std::optional<double> StartPlay(int fps) {
    quarle::bench::ChildProcess play;
    const Clock::time_point start = Clock::now();
    if (!play.Start({quarle_, "play", "--game", game_, "--data", data_, "--server", url_, "--trust-ca",
                     caFile_, "--fps", std::to_string(fps), "--seconds", "120"}))
      return std::nullopt;
    const bool reached = play.ReadUntil(
        [](const std::string& line) { return line.find(kEntryLine) != std::string::npos; }, kStartTimeout);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    play.Kill();
    if (!reached) return std::nullopt;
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
  std::vector<double> clrSeconds;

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
    setup.clrSeconds.push_back(*seconds);
  }
}

void Play(benchmark::State& state) {
  StartSetup& setup = TheSetup();
  if (!setup.failure().empty()) {
    state.SkipWithError(setup.failure().c_str());
    return;
  }
  const int requestsBefore = setup.ResourceRequests();
  double total = 0;
  for (auto _ : state) {
    const std::optional<double> seconds = setup.StartPlay(static_cast<int>(state.range(0)));
    if (!seconds) {
      state.SkipWithError("quarle play did not reach the hot-fix entry point");
      return;
    }
    state.SetIterationTime(*seconds);
    total += *seconds;
  }
  if (setup.ResourceRequests() != requestsBefore) {
    state.SkipWithError("a timed start downloaded resources: the data folder was not up to date");
    return;
  }
  const double clr = Median(setup.clrSeconds);
  state.counters["vs_clr_start"] = clr > 0 ? total / static_cast<double>(state.iterations()) / clr : 0;
}

// In this order: ClrStart's median is known before the starts of quarle play.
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
