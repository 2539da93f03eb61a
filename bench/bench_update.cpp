// The resource update of 200 bundles, against fetching and hashing the same files with the
// command-line tools, in the same run.
//
// The remote copy: 200 files of random bytes, sizes log-uniform from 2 KiB to 2 MiB (fixed
// seed), listed in a remote-form ABFiles.txt of resource version 2, served on loopback over
// http by the in-process resource host and version server (tools::ResourceServer); the game
// installed at resource version 1 with an empty package list, a development channel, a
// release build. Every iteration starts from an empty persistent data folder and runs
// Mgr::VersionCheck->Check() to its end: version request, the three lists, 200 verified
// downloads through five slots (at most one new download a frame), the list saved, the
// closing pause. Frames are stepped with a fixed dt as fast as they go.
//
// Each runs with its files on two kinds of storage: `disk` (the system's temporary folder:
// TMPDIR, /tmp without it) and `memory` (/dev/shm, when there is one). The update flushes every stored file before it
// renames it into place, the baseline does not; in memory a flush costs nothing, so `memory`
// compares the work itself and `disk` adds what durability costs on this disk (which other
// writers on the machine make noisy).
//
//   Baseline/S        `curl --parallel --parallel-max 5` fetching the 200 files into a
//                     folder, then `md5sum` over them (two spawned processes)
//   Update/S          the check; counters: vs_baseline (time / Baseline/S's median), frames,
//                     bytes_per_second, longest_frame_ms (the longest frame of a check, the
//                     median over the iterations: what a player sees as a hitch),
//                     median_frame_ms (the median frame of a check, the median over the
//                     iterations)
//   FrameBound/fps:N  the same check with every transfer finished before the next frame (a
//                     network infinitely fast next to the frame rate) and dt = 1/N: the
//                     frames the flow itself needs; the reported time is frames / N seconds,
//                     the least a paced run at N frames a second can take (vs_baseline
//                     against Baseline/disk's median)
//   Interrupted/disk  the check killed once 90 % of the bytes are stored, then the next start
//                     over what it left; counters: refetched_vs_left (bytes fetched again ÷
//                     bytes that were left to fetch), everything_vs_left (the same for
//                     fetching every file again)
//   PeakMemory/memory the check once more (on disk when there is no /dev/shm), with the allocator mapping
//   every block of
//                     128 KiB or more on its own so that the resident size follows what is
//                     held; counters: peak_added_MB (resident high-water mark over the
//                     resident size before the check, the most of any iteration),
//                     in_flight_MB (the five biggest files: what five slots holding whole
//                     bodies need at most), peak_vs_in_flight
//   BigBundle/disk    one bundle of 256 MiB from a host of its own, the allocator set as for
//                     PeakMemory; counters: peak_added_MB, bundle_MB, peak_vs_bundle
//
// Five repetitions unless --benchmark_repetitions says otherwise; read the medians.

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "assets/asset_bundle_manager.h"
#include "bench/bench_memory.h"
#include "bench/bench_process.h"
#include "bench/bench_run.h"
#include "engine/android/simulated_device.h"
#include "engine/bundle/bundle_worker.h"
#include "engine/core/player.h"
#include "engine/crypto/md5.h"
#include "engine/log/engine_log.h"
#include "engine/net/web_request_system.h"
#include "engine/ui/ui_components.h"
#include "shell/app_setting.h"
#include "shell/game_channel.h"
#include "shell/mgr.h"
#include "tasks/error_text.h"
#include "tasks/tasks.h"
#include "tools/serve.h"
#include "ui/framework_ui_components.h"
#include "update/update_components.h"
#include "update/ver_check_lang.h"
#include "update/version_check_mgr.h"

namespace {

namespace fs = std::filesystem;
using namespace quarle;
using Clock = std::chrono::steady_clock;

constexpr int kFiles = 200;
constexpr std::uint64_t kSmallest = 2 * 1024;
constexpr std::uint64_t kLargest = 2 * 1024 * 1024;
constexpr std::uint32_t kSeed = 20250601;
constexpr int kRemoteVersion = 2;
// No update of this size needs more; a run that does has hung.
constexpr int kFrameBudget = 2000000;

struct RemoteFile {
  std::string name;  // "bundles/b000.brund3d"
  std::uint64_t size = 0;
  std::string md5;
};

enum Storage : int { kDisk = 0, kMemory = 1 };

// Where the files of one kind of storage go.
struct Place {
  fs::path root;  // empty: this storage is not available
  fs::path data, fetched;
  std::vector<double> baselineSeconds;  // every baseline iteration of this run
  double BaselineMedian() const;
};

// The folders, the remote copy and the server, made once per process.
struct Setup {
  fs::path root, game, remote;
  Place places[2];
  std::vector<RemoteFile> files;
  std::uint64_t totalBytes = 0;
  std::uint64_t inFlightBytes = 0;  // the five biggest files
  std::unique_ptr<tools::ResourceServer> server;

  Setup();
  ~Setup();
};

void WriteFile(const fs::path& path, const std::string& content) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << content;
}

Setup::Setup() {
  root = fs::temp_directory_path() / ("quarle-bench-update-" + std::to_string(getpid()));
  game = root / "game";
  remote = root / "remote";
  places[kDisk].root = root;
  if (fs::is_directory("/dev/shm")) places[kMemory].root = fs::path("/dev/shm") / root.filename();
  for (Place& place : places) {
    if (place.root.empty()) continue;
    place.data = place.root / "data";
    place.fetched = place.root / "fetched";
    fs::create_directories(place.data);
  }

  // The game: the sample's version check screen and texts, installed at resource version 1
  // with no bundle in the package, on wifi (a carrier network would ask before downloading).
  fs::create_directories(game / "Resources");
  fs::copy(fs::path(QUARLE_SOURCE_DIR) / "samples/demo/Resources/VersionCheck",
           game / "Resources" / "VersionCheck", fs::copy_options::recursive);
  const nlohmann::json app = {
      {"version", "1.0.3"},
      {"device",
       {{"network", "wifi"}, {"systemLanguage", "ChineseSimplified"}, {"deviceId", "bench-update"}}}};
  WriteFile(game / "app.json", app.dump());
  WriteFile(game / "StreamingAssets" / "Android" / "ABFiles.txt", "1|data-1\n");

  // The remote copy: sizes log-uniform, bytes random, both from one fixed seed.
  std::mt19937_64 random(kSeed);
  std::uniform_real_distribution<double> logSize(std::log(double(kSmallest)), std::log(double(kLargest)));
  std::string list = std::to_string(kRemoteVersion) + "|data-" + std::to_string(kRemoteVersion) + "\n";
  for (int i = 0; i < kFiles; ++i) {
    char name[64];
    std::snprintf(name, sizeof name, "bundles/b%03d.brund3d", i);
    RemoteFile file{name, static_cast<std::uint64_t>(std::llround(std::exp(logSize(random)))), {}};
    std::string bytes(file.size, '\0');
    for (std::size_t at = 0; at < bytes.size(); at += 8) {
      const std::uint64_t word = random();
      std::memcpy(bytes.data() + at, &word, std::min<std::size_t>(8, bytes.size() - at));
    }
    file.md5 = engine::Md5::ToHex(engine::Md5::Of(std::string_view(bytes)));
    WriteFile(remote / file.name, bytes);
    list += file.name + "|" + file.md5 + "|" + std::to_string(file.size) + "|False|" +
            std::to_string(kRemoteVersion) + "\n";
    totalBytes += file.size;
    files.push_back(std::move(file));
  }
  WriteFile(remote / "ABFiles.txt", list);

  std::vector<std::uint64_t> sizes;
  for (const RemoteFile& file : files) sizes.push_back(file.size);
  std::sort(sizes.rbegin(), sizes.rend());
  for (int i = 0; i < VersionCheckMgr::kMaxSlots; ++i) inFlightBytes += sizes[i];

  tools::ServeOptions options;
  options.root = remote;
  options.replyFile = root / "reply.json";
  server = std::make_unique<tools::ResourceServer>(std::move(options));
  server->Start();
  const nlohmann::json reply = {{"Platform", "Android"},        {"AppVersion", "1.0.3"},
                                {"ResVersion", kRemoteVersion}, {"ResURL", server->ResUrl()},
                                {"IsForcedUpdate", false},      {"IsAPPDownLoad", false}};
  WriteFile(root / "reply.json", reply.dump());
}

Setup::~Setup() {
  server.reset();
  std::error_code ignored;
  for (const Place& place : places)
    if (!place.root.empty()) fs::remove_all(place.root, ignored);
}

// The upper median; 0 for none.
double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
  return values[values.size() / 2];
}

double Place::BaselineMedian() const { return Median(baselineSeconds); }

Setup& TheSetup() {
  static Setup setup;
  return setup;
}

// Empties `folder`, then writes back everything still dirty, so that no iteration pays for
// the writes of the one before it.
void EmptyFolder(const fs::path& folder) {
  fs::create_directories(folder);
  for (const auto& entry : fs::directory_iterator(folder)) fs::remove_all(entry.path());
  ::sync();
}

// --- the baseline ---

void Baseline(benchmark::State& state, Storage storage) {
  Setup& setup = TheSetup();
  Place& place = setup.places[storage];
  if (place.root.empty()) {
    state.SkipWithError("no such storage here");
    return;
  }
  const fs::path config = place.root / "curl.config";
  {
    std::ofstream out(config);
    for (const RemoteFile& file : setup.files)
      out << "url = \"" << setup.server->ResUrl() << file.name << "\"\noutput = \""
          << (place.fetched / file.name).string() << "\"\n";
  }
  const std::vector<std::string> curl{"curl",     "--parallel",   "--parallel-max", "5",
                                      "--silent", "--show-error", "--fail",         "--create-dirs",
                                      "--config", config.string()};
  std::vector<std::string> md5sum{"md5sum"};
  for (const RemoteFile& file : setup.files) md5sum.push_back((place.fetched / file.name).string());
  const fs::path sums = place.root / "md5sum.out";

  // One untimed run first: the files in the page cache, the tools' own start warm.
  EmptyFolder(place.fetched);
  if (bench::RunProcess(curl) != 0 || bench::RunProcess(md5sum) != 0) {
    state.SkipWithError("curl or md5sum failed");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    EmptyFolder(place.fetched);
    state.ResumeTiming();
    const Clock::time_point start = Clock::now();
    const int fetched = bench::RunProcess(curl);
    const int hashed = bench::RunProcess(md5sum, sums);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    state.PauseTiming();
    if (fetched != 0 || hashed != 0) {
      state.SkipWithError("curl or md5sum failed");
      break;
    }
    // Every digest as listed: the baseline did all the work the update does.
    std::ifstream in(sums);
    std::string digest, path;
    int matching = 0;
    for (std::size_t i = 0; in >> digest >> path && i < setup.files.size(); ++i)
      matching += digest == setup.files[i].md5 ? 1 : 0;
    if (matching != kFiles) {
      state.SkipWithError("md5sum disagrees with the list");
      break;
    }
    place.baselineSeconds.push_back(seconds);
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * setup.totalBytes));
}

// --- the update ---

struct CheckRun {
  bool done = false;
  std::string error;
};

CTask<void> RunCheck(std::shared_ptr<CheckRun> run) {
  co_await Mgr::VersionCheck->Check();
  run->done = true;
}

// A player over the game folder with the task manager and the version check manager, as a
// release build on the development channel Test001 whose version server is the bench's.
class UpdateHost {
 public:
  UpdateHost() {
    engine::RegisterUiComponents();
    RegisterFrameworkUiComponents();
    RegisterUpdateComponents();
  }
  ~UpdateHost() { Stop(); }

  // `keepData`: a later start of the same device, over what the last one left.
  void Start(const Setup& setup, const Place& place, bool keepData = false) {
    Start(setup, *setup.server, place, keepData);
  }
  void Start(const Setup& setup, const tools::ResourceServer& server, const Place& place, bool keepData = false) {
    Stop();
    if (!keepData) EmptyFolder(place.data);
    player_ = std::make_unique<engine::Player>(
        engine::PlayerOptions{.gameDir = setup.game.string(), .dataDir = place.data.string()});
    engine::SimulatedDevice::Reset();
    Mgr::Task = CTaskMgr::Create();
    Mgr::VersionCheck = VersionCheckMgr::Create();
    AppSetting::IsRelease = true;
    AppSetting::IsVersionCheck = true;
    AppSetting::channel = std::make_shared<GameChannel>(GameChannel::Test001());
    AppSetting::channel->SetServerUrl(server.BaseUrl());
    AppSetting::SetHttpServer();
  }

  void Stop() {
    player_.reset();
    Mgr::VersionCheck = nullptr;
    Mgr::Task = nullptr;
    AssetBundleManager::ResetForTests();
    AppSetting::ResetForTests();
    VerCheckLang::ResetForTests();
  }

  // The longest and the median frame of a check, in seconds.
  struct FrameTimes {
    double longest = 0;
    double median = 0;
  };

  // Runs the check to its end; `settle` lets every transfer started so far finish before each
  // frame. Returns the frames it took, or -1 with `error` set; `times` gets its frame times.
  // `killWhen`, checked every frame, ends the run there as a kill would (returns 0).
  int Check(float dt, bool settle, std::string& error, FrameTimes* times = nullptr,
            const std::function<bool()>& killWhen = nullptr) {
    auto run = std::make_shared<CheckRun>();
    Mgr::Task->Run(RunCheck(run), [run](std::exception_ptr e) {
      if (e) run->error = ErrorText(e);
    });
    int frames = 0;
    frameSeconds_.clear();
    while (!run->done && run->error.empty() && frames < kFrameBudget) {
      if (killWhen && killWhen()) return 0;
      if (settle) Settle();
      const Clock::time_point start = Clock::now();
      player_->Step(dt);
      frameSeconds_.push_back(std::chrono::duration<double>(Clock::now() - start).count());
      ++frames;
    }
    if (times != nullptr && !frameSeconds_.empty()) {
      times->longest = *std::max_element(frameSeconds_.begin(), frameSeconds_.end());
      times->median = Median(frameSeconds_);
    }
    if (run->done) return frames;
    error = run->error.empty() ? "the check did not end within the frame budget" : run->error;
    return -1;
  }

  // The bytes of the listed files stored whole under their names.
  static std::uint64_t StoredBytes(const Setup& setup, const Place& place) {
    std::uint64_t bytes = 0;
    for (const RemoteFile& file : setup.files) {
      std::error_code ec;
      if (fs::file_size(place.data / "Android" / file.name, ec) == file.size && !ec) bytes += file.size;
    }
    return bytes;
  }

  // Every file of the list stored with its size, and the list saved.
  static bool Stored(const Setup& setup, const Place& place) {
    const fs::path folder = place.data / "Android";
    if (!fs::exists(folder / "ABFiles.txt")) return false;
    for (const RemoteFile& file : setup.files) {
      std::error_code ec;
      if (fs::file_size(folder / file.name, ec) != file.size) return false;
    }
    return true;
  }

 private:
  static void Settle() {
    while (engine::WebRequestSystem::InFlight() > engine::WebRequestSystem::FinishedWaiting() ||
           engine::BundleWorker::InFlight() > engine::BundleWorker::FinishedWaiting())
      std::this_thread::sleep_for(std::chrono::microseconds(50));
  }

  std::unique_ptr<engine::Player> player_;
  std::vector<double> frameSeconds_;  // of the last check; its capacity is kept
};

UpdateHost& TheHost() {
  static UpdateHost host;
  return host;
}

void Update(benchmark::State& state, Storage storage, bool memory) {
  Setup& setup = TheSetup();
  Place& place = setup.places[storage];
  UpdateHost& host = TheHost();
  // A fixed threshold: every block of 128 KiB or more is mapped on its own and unmapped when
  // freed, so the resident size follows what the update holds, not what the allocator keeps
  // cached from earlier bodies (the default threshold rises after the first free). Mapping
  // every body costs time, so only the memory run sets it, and it runs last.
  if (memory) mallopt(M_MMAP_THRESHOLD, 128 * 1024);
  if (place.root.empty()) {
    state.SkipWithError("no such storage here");
    return;
  }
  // One untimed check first, as the baseline has its untimed run.
  std::string error;
  host.Start(setup, place);
  if (host.Check(1.0f / 60, false, error) < 0) {
    state.SkipWithError(error.c_str());
    return;
  }
  double seconds = 0;
  long frames = 0;
  long peakAddedKb = 0;
  std::vector<double> longestFrames, medianFrames;
  for (auto _ : state) {
    state.PauseTiming();
    host.Start(setup, place);
    // Memory freed by the last iteration goes back to the system, so the high-water mark
    // over the resident size now is what this check holds at its peak.
    malloc_trim(0);
    const long baseKb = bench::ResetPeak();
    state.ResumeTiming();
    const Clock::time_point start = Clock::now();
    UpdateHost::FrameTimes times;
    const int ran = host.Check(1.0f / 60, false, error, &times);
    seconds += std::chrono::duration<double>(Clock::now() - start).count();
    state.PauseTiming();
    longestFrames.push_back(times.longest);
    medianFrames.push_back(times.median);
    peakAddedKb = std::max(peakAddedKb, bench::StatusKb("VmHWM:") - baseKb);
    if (ran < 0 || !UpdateHost::Stored(setup, place)) {
      state.SkipWithError(ran < 0 ? error.c_str() : "the update did not store every file");
      break;
    }
    frames += ran;
    state.ResumeTiming();
  }
  host.Stop();
  const double iterations = static_cast<double>(state.iterations());
  const double baseline = place.BaselineMedian();
  const double perIteration = iterations > 0 ? seconds / iterations : 0;
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * setup.totalBytes));
  state.counters["vs_baseline"] = baseline > 0 ? perIteration / baseline : 0;
  state.counters["frames"] = iterations > 0 ? static_cast<double>(frames) / iterations : 0;
  state.counters["longest_frame_ms"] = Median(longestFrames) * 1000;
  state.counters["median_frame_ms"] = Median(medianFrames) * 1000;
  if (!memory) return;
  state.counters["peak_added_MB"] = static_cast<double>(peakAddedKb) / 1024.0;
  state.counters["in_flight_MB"] = static_cast<double>(setup.inFlightBytes) / (1024.0 * 1024.0);
  state.counters["peak_vs_in_flight"] = static_cast<double>(peakAddedKb) * 1024.0 / setup.inFlightBytes;
  state.counters["total_MB"] = static_cast<double>(setup.totalBytes) / (1024.0 * 1024.0);
}

void FrameBound(benchmark::State& state) {
  Setup& setup = TheSetup();
  const Place& place = setup.places[kDisk];
  UpdateHost& host = TheHost();
  const double fps = static_cast<double>(state.range(0));
  double frames = 0;
  for (auto _ : state) {
    host.Start(setup, place);
    std::string error;
    const int ran = host.Check(static_cast<float>(1.0 / fps), true, error);
    if (ran < 0 || !UpdateHost::Stored(setup, place)) {
      state.SkipWithError(ran < 0 ? error.c_str() : "the update did not store every file");
      break;
    }
    frames += ran;
    state.SetIterationTime(ran / fps);
  }
  host.Stop();
  const double iterations = static_cast<double>(state.iterations());
  const double baseline = place.BaselineMedian();
  state.counters["frames"] = iterations > 0 ? frames / iterations : 0;
  state.counters["vs_baseline"] = iterations > 0 && baseline > 0 ? frames / iterations / fps / baseline : 0;
}

// One bundle of 256 MiB, served by a host of its own: what the update holds in memory while
// a bundle far larger than memory should allow arrives.
struct BigSetup {
  fs::path remote;
  RemoteFile file{"bundles/big.brund3d", 256ull << 20, {}};
  std::unique_ptr<tools::ResourceServer> server;

  explicit BigSetup(const Setup& setup) {
    remote = setup.root / "remote-big";
    std::mt19937_64 random(kSeed + 1);
    std::string bytes(file.size, '\0');
    for (std::size_t at = 0; at < bytes.size(); at += 8) {
      const std::uint64_t word = random();
      std::memcpy(bytes.data() + at, &word, 8);
    }
    file.md5 = engine::Md5::ToHex(engine::Md5::Of(std::string_view(bytes)));
    WriteFile(remote / file.name, bytes);
    WriteFile(remote / "ABFiles.txt", std::to_string(kRemoteVersion) + "|data-big\n" + file.name + "|" +
                                          file.md5 + "|" + std::to_string(file.size) + "|False|" +
                                          std::to_string(kRemoteVersion) + "\n");
    tools::ServeOptions options;
    options.root = remote;
    options.replyFile = setup.root / "reply-big.json";
    server = std::make_unique<tools::ResourceServer>(std::move(options));
    server->Start();
    const nlohmann::json reply = {{"Platform", "Android"},        {"AppVersion", "1.0.3"},
                                  {"ResVersion", kRemoteVersion}, {"ResURL", server->ResUrl()},
                                  {"IsForcedUpdate", false},      {"IsAPPDownLoad", false}};
    WriteFile(setup.root / "reply-big.json", reply.dump());
  }
};

// The check of the single big bundle, with the allocator set as for PeakMemory; counters:
// peak_added_MB (the resident high-water mark over the resident size before the check, the
// most of any iteration), bundle_MB, peak_vs_bundle.
void BigBundle(benchmark::State& state) {
  Setup& setup = TheSetup();
  static BigSetup big(setup);
  const Place& place = setup.places[kDisk];
  UpdateHost& host = TheHost();
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
  long peakAddedKb = 0;
  for (auto _ : state) {
    state.PauseTiming();
    host.Start(setup, *big.server, place);
    malloc_trim(0);
    const long baseKb = bench::ResetPeak();
    state.ResumeTiming();
    std::string error;
    const int ran = host.Check(1.0f / 60, false, error);
    state.PauseTiming();
    peakAddedKb = std::max(peakAddedKb, bench::StatusKb("VmHWM:") - baseKb);
    std::error_code ec;
    if (ran < 0 || fs::file_size(place.data / "Android" / big.file.name, ec) != big.file.size) {
      state.SkipWithError(ran < 0 ? error.c_str() : "the update did not store the bundle");
      break;
    }
    state.ResumeTiming();
  }
  host.Stop();
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * big.file.size));
  state.counters["peak_added_MB"] = static_cast<double>(peakAddedKb) / 1024.0;
  state.counters["bundle_MB"] = static_cast<double>(big.file.size) / (1024.0 * 1024.0);
  state.counters["peak_vs_bundle"] = static_cast<double>(peakAddedKb) * 1024.0 / static_cast<double>(big.file.size);
}

// An update killed once 90 % of the bytes are stored, and the next start of the same device.
// Counters: refetched_vs_left (bytes the next start fetched ÷ bytes the kill left to fetch)
// and everything_vs_left (what fetching every file again, as an unfinished list once meant,
// would cost in the same terms).
void Interrupted(benchmark::State& state) {
  Setup& setup = TheSetup();
  const Place& place = setup.places[kDisk];
  UpdateHost& host = TheHost();
  const std::uint64_t killAt = setup.totalBytes * 9 / 10;
  double refetched = 0;
  double everything = 0;
  int frame = 0;
  for (auto _ : state) {
    host.Start(setup, place);
    std::string error;
    // Looked at every tenth frame: reading 200 sizes each frame would slow the update.
    const auto stored90 = [&] { return ++frame % 10 == 0 && UpdateHost::StoredBytes(setup, place) >= killAt; };
    if (host.Check(1.0f / 60, false, error, nullptr, stored90) != 0) {
      state.SkipWithError(error.empty() ? "the update ended before 90 % was stored" : error.c_str());
      break;
    }
    host.Stop();
    // Writes already handed to a worker land, as they would have before a kill's signal.
    engine::BundleWorker::WaitIdle();
    const std::uint64_t left = setup.totalBytes - UpdateHost::StoredBytes(setup, place);
    std::vector<int> hitsBefore;
    for (const RemoteFile& file : setup.files) hitsBefore.push_back(setup.server->Hits("/res/" + file.name));

    host.Start(setup, place, true);
    if (host.Check(1.0f / 60, false, error) < 0 || !UpdateHost::Stored(setup, place)) {
      state.SkipWithError(error.empty() ? "the next start did not store every file" : error.c_str());
      break;
    }
    std::uint64_t fetched = 0;
    for (std::size_t i = 0; i < setup.files.size(); ++i)
      fetched += static_cast<std::uint64_t>(setup.server->Hits("/res/" + setup.files[i].name) - hitsBefore[i]) *
                 setup.files[i].size;
    refetched += static_cast<double>(fetched) / static_cast<double>(std::max<std::uint64_t>(left, 1));
    everything += static_cast<double>(setup.totalBytes) / static_cast<double>(std::max<std::uint64_t>(left, 1));
  }
  host.Stop();
  const double iterations = static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
  state.counters["refetched_vs_left"] = refetched / iterations;
  state.counters["everything_vs_left"] = everything / iterations;
}

}  // namespace

int main(int argc, char** argv) {
  engine::EngineLog::SetConsole(false);
  TheSetup();
  // In this order: the baselines' medians are known before the updates run.
  for (const auto& [storage, name] : {std::pair{kDisk, "disk"}, std::pair{kMemory, "memory"}})
    benchmark::RegisterBenchmark((std::string("Baseline/") + name).c_str(), Baseline, storage)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(3);
  for (const auto& [storage, name] : {std::pair{kDisk, "disk"}, std::pair{kMemory, "memory"}})
    benchmark::RegisterBenchmark((std::string("Update/") + name).c_str(), Update, storage, false)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(3);
  benchmark::RegisterBenchmark("FrameBound/fps", FrameBound)
      ->Arg(30)
      ->Arg(60)
      ->Unit(benchmark::kMillisecond)
      ->UseManualTime()
      ->Iterations(1);
  const Storage quickest = TheSetup().places[kMemory].root.empty() ? kDisk : kMemory;
  benchmark::RegisterBenchmark(quickest == kMemory ? "PeakMemory/memory" : "PeakMemory/disk", Update,
                               quickest, true)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime()
      ->Iterations(3);
  benchmark::RegisterBenchmark("Interrupted/disk", Interrupted)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime()
      ->Iterations(1);
  benchmark::RegisterBenchmark("BigBundle/disk", BigBundle)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
  return quarle::bench::RunBenchmarks(argc, argv, 5);
}
