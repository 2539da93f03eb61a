// The bundle loader and the asset front.
//
// Loading: 500 small bundles from file:// URLs through AssetbundleMgr::LoadAsset (450 screen
// bundles, each with one or two of 50 atlas bundles as dependencies, loaded as the loader
// loads them: request by URL and content hash, counted references, one asynchronous read
// per screen, all delivered by the frame pump), then unloaded again; against reading and
// unzipping the same files directly with libzip in the same run. Counters: time per bundle,
// the CPU time of all threads (the CPU column is the main thread's), and the peak resident
// memory the run added (the kernel's high-water mark, reset before each benchmark). The
// loader's run is followed by a direct read of the same files in each iteration:
// vs_direct_wall and vs_direct_cpu are the medians of their ratios (the CPU of every thread,
// less the main thread's time in its wait between frames for the workers: an estimate, as on a
// busy machine that time also holds other threads' turns).
//
// The delayed-unload check: one check over 1,000 candidates that all keep waiting, and one
// that unloads all 1,000.

#include <benchmark/benchmark.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "assets/asset_bundle_manager.h"
#include "assets/assetbundle_mgr.h"
#include "bench/bench_cpu.h"
#include "bench/bench_memory.h"
#include "bench/bench_unzip.h"
#include "engine/bundle/asset_bundle.h"
#include "engine/bundle/asset_bundle_manifest.h"
#include "engine/bundle/bundle_writer.h"
#include "engine/core/game_object.h"
#include "engine/core/local_time_zone.h"
#include "engine/core/player.h"
#include "engine/crypto/md5.h"
#include "engine/io/file_io.h"
#include "engine/log/engine_log.h"
#include "shell/app_setting.h"
#include "shell/mgr.h"
#include "tasks/tasks.h"

namespace {

// As quarle's main does, before any thread starts.
const bool kTimeZonePinned = (quarle::engine::LocalTimeZone::Pin(), true);

using quarle::bench::ResetPeak;
using quarle::bench::StatusKb;

namespace fs = std::filesystem;
using namespace quarle;
using engine::AssetType;

constexpr int kAtlases = 50;
constexpr int kScreens = 450;
constexpr int kCandidates = 1000;

std::vector<std::uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

// The bundle folder with its manifest bundle "Android", written once per process.
class BundleFolder {
 public:
  BundleFolder() {
    root_ = fs::temp_directory_path() / ("quarle-bench-assets-" + std::to_string(::getpid()));
    fs::create_directories(root_);
    std::vector<engine::ManifestBundle> manifest;
    for (int a = 0; a < kAtlases; ++a) {
      const std::string name = "uiatlas/atlas" + std::to_string(a) + ".spriteatlas.brund3d";
      engine::BundleWriter w(name);
      w.Add("atlas" + std::to_string(a), AssetType::TextAsset,
            Bytes(std::string(600, static_cast<char>('a' + a % 26))));
      manifest.push_back({name, Write(name, w.Write()), {}});
      atlases_.push_back(name);
    }
    for (int i = 0; i < kScreens; ++i) {
      const std::string name = "ui/screen" + std::to_string(i) + ".template.brund3d";
      std::string doc = R"({"name":"Screen)" + std::to_string(i) + R"(","children":[)";
      for (int c = 0; c < 12; ++c)
        doc += std::string(c ? "," : "") + R"({"name":"Item)" + std::to_string(c) + R"("})";
      doc += "]}";
      engine::BundleWriter w(name);
      w.Add("Screen" + std::to_string(i), AssetType::GameObject, Bytes(doc));
      w.Add("strings", AssetType::TextAsset, Bytes(std::string(400, static_cast<char>('a' + i % 26))));
      std::vector<std::string> deps{atlases_[i % kAtlases]};
      if (i % 3 == 0 && (i * 7 + 1) % kAtlases != i % kAtlases)
        deps.push_back(atlases_[(i * 7 + 1) % kAtlases]);
      manifest.push_back({name, Write(name, w.Write()), deps});
      screens_.push_back(name);
    }
    engine::BundleWriter w("Android");
    w.Add(engine::AssetBundleManifest::kAssetName, AssetType::AssetBundleManifest,
          Bytes(engine::AssetBundleManifest::ToJson(manifest)));
    Write("Android", w.Write());
  }
  ~BundleFolder() {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  std::string Url() const { return "file://" + root_.string() + "/"; }
  const fs::path& root() const { return root_; }
  const std::vector<std::string>& screens() const { return screens_; }
  std::vector<std::string> all() const {
    std::vector<std::string> names = atlases_;
    names.insert(names.end(), screens_.begin(), screens_.end());
    return names;
  }

 private:
  std::string Write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    engine::FileIO::WriteAtomic(root_ / name, bytes);
    return engine::Md5::ToHex(engine::Md5::Of(bytes));
  }
  fs::path root_;
  std::vector<std::string> atlases_, screens_;
};

BundleFolder& Folder() {
  static BundleFolder folder;
  return folder;
}

void ReportBundles(benchmark::State& state, long baseKb, double cpuStart) {
  quarle::bench::ReportAllThreadsCpu(state, cpuStart);
  state.counters["per_bundle"] =
      benchmark::Counter(static_cast<double>(kAtlases + kScreens),
                         benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  const long peak = StatusKb("VmHWM:");
  state.counters["peak_added_MB"] = static_cast<double>(peak - baseKb) / 1024.0;
  state.counters["peak_rss_MB"] = static_cast<double>(peak) / 1024.0;
}

// A player with the task manager and the asset front, bundles in use, the manifest loaded.
class Game {
 public:
  Game() {
    engine::EngineLog::SetConsole(false);
    AssetBundleManager::ResetForTests();
    player_ = std::make_unique<engine::Player>();
    Mgr::Task = CTaskMgr::Create();
    Mgr::Assetbundle = AssetbundleMgr::Create();
    AppSetting::IsRelease = true;
    AssetBundleManager::loadAssetFromAssetBundle = true;
    AssetBundleManager::assetBundleURL["Android"] = Folder().Url() + "Android";
    bool ready = false;
    CTaskExtension::Run(Mgr::Assetbundle->Initialize(), [&ready] { ready = true; });
    while (!ready) Frame();
    AssetBundleManager::m_BaseDownloadingURL = Folder().Url();
  }
  ~Game() {
    AssetBundleManager::ResetForTests();
    player_.reset();
    Mgr::Task = nullptr;
    Mgr::Assetbundle = nullptr;
  }
  void Frame() {
    player_->Step(0.0f);
    // The wait for the workers spins: its time is the main thread's CPU, not the loader's
    // (the clock is the cheap one; a thread-CPU clock is a system call per frame).
    const auto before = std::chrono::steady_clock::now();
    std::this_thread::yield();
    waitCpu += std::chrono::duration<double>(std::chrono::steady_clock::now() - before).count();
  }
  double waitCpu = 0;  // seconds the main thread spent waiting in Frame
  AssetBundleManager* Loader() const {
    return engine::GameObject::Find("AssetBundleManager")->GetComponent<AssetBundleManager>();
  }

 private:
  std::unique_ptr<engine::Player> player_;
};

CTask<void> LoadScreen(int i, int* pending, int* failed) {
  auto asset = co_await Mgr::Assetbundle->LoadAsset<engine::Asset>(
      "UI/Screen" + std::to_string(i) + ".template", "Screen" + std::to_string(i));
  if (asset == nullptr) ++*failed;
  --*pending;
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
  return values[values.size() / 2];
}

void BM_LoadAssetThroughTheLoader(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  BundleFolder& folder = Folder();
  Game game;
  const long base = ResetPeak();
  const double cpuStart = quarle::bench::ProcessCpuSeconds();
  std::vector<double> wallRatios, cpuRatios;
  std::vector<std::uint8_t> entry;
  for (auto _ : state) {
    const auto wall0 = Clock::now();
    const double cpu0 = quarle::bench::ProcessCpuSeconds(), wait0 = game.waitCpu;
    int pending = kScreens, failed = 0;
    for (int i = 0; i < kScreens; ++i) CTaskExtension::Run(LoadScreen(i, &pending, &failed));
    while (pending > 0) game.Frame();
    // The manifest bundle is held like any other.
    if (failed > 0 || AssetBundleManager::m_LoadedAssetBundles.size() != folder.all().size() + 1) {
      state.SkipWithError("not every bundle loaded");
      break;
    }
    for (int i = 0; i < kScreens; ++i)
      Mgr::Assetbundle->UnloadAssetBundle("UI/Screen" + std::to_string(i) + ".template", false, true);
    if (AssetBundleManager::m_LoadedAssetBundles.size() != 1) {  // the manifest bundle stays
      state.SkipWithError("bundles left loaded");
      break;
    }
    const double wall = std::chrono::duration<double>(Clock::now() - wall0).count();
    const double cpu = quarle::bench::ProcessCpuSeconds() - cpu0 - (game.waitCpu - wait0);
    state.SetIterationTime(wall);
    const auto direct0 = Clock::now();
    const double directCpu0 = quarle::bench::ProcessCpuSeconds();
    for (const auto& name : folder.all()) quarle::bench::ReadAndUnzip(folder.root() / name, entry);
    const double directWall = std::chrono::duration<double>(Clock::now() - direct0).count();
    const double directCpu = quarle::bench::ProcessCpuSeconds() - directCpu0;
    wallRatios.push_back(wall / directWall);
    cpuRatios.push_back(cpu / directCpu);
  }
  ReportBundles(state, base, cpuStart);
  state.counters["vs_direct_wall"] = Median(wallRatios);
  state.counters["vs_direct_cpu"] = Median(cpuRatios);
}

// The floor: read each file and inflate every entry with libzip, nothing decoded or built.
void BM_ReadAndUnzipDirectly(benchmark::State& state) {
  BundleFolder& folder = Folder();
  const long base = ResetPeak();
  const double cpuStart = quarle::bench::ProcessCpuSeconds();
  std::vector<std::uint8_t> entry;
  for (auto _ : state) {
    for (const auto& name : folder.all()) {
      quarle::bench::ReadAndUnzip(folder.root() / name, entry);
    }
  }
  ReportBundles(state, base, cpuStart);
}

// Candidates as the game code leaves them: loaded bundles handed to UnloadDelay.
void AddCandidates(int count, std::int32_t delay, std::vector<std::shared_ptr<engine::AssetBundle>>* keep) {
  for (int i = 0; i < count; ++i) {
    const std::string name = "ui/candidate" + std::to_string(i) + ".brund3d";
    std::shared_ptr<engine::AssetBundle> bundle;
    if (keep != nullptr) {
      engine::BundleWriter w(name);
      w.Add("a", AssetType::TextAsset, Bytes("x"));
      bundle = engine::AssetBundle::LoadFromMemory(w.Write());
      keep->push_back(bundle);
    }
    AssetBundleManager::m_LoadedAssetBundles[name] = std::make_shared<LoadedAssetBundle>(bundle, 1);
    AssetBundleManager::loadedAssetBundles.push_back(name);  // as its download did
    AssetBundleManager::UnloadDelay(name, delay, 1);
  }
}

// One check over 1,000 candidates that keep waiting (their delay is far from over).
void BM_UnloadCheckWaiting(benchmark::State& state) {
  Game game;
  AssetBundleManager* loader = game.Loader();
  AddCandidates(kCandidates, 1 << 30, nullptr);
  for (auto _ : state) {
    loader->unloadtime = AssetBundleManager::UnloadCheckInterval + 1.0f;  // due in this frame
    loader->LateUpdate();
  }
  if (AssetBundleManager::m_RemoveAssetBundles.size() != static_cast<std::size_t>(kCandidates))
    state.SkipWithError("candidates lost");
  state.counters["per_candidate"] = benchmark::Counter(
      kCandidates, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// One check that unloads all 1,000 candidates (real bundles, unloaded with their assets).
void BM_UnloadCheckUnloadingAll(benchmark::State& state) {
  Game game;
  AssetBundleManager* loader = game.Loader();
  bool leftLoaded = false;
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<std::shared_ptr<engine::AssetBundle>> bundles;
    AddCandidates(kCandidates, 0, &bundles);
    loader->unloadtime = AssetBundleManager::UnloadCheckInterval + 1.0f;
    state.ResumeTiming();
    loader->LateUpdate();
    state.PauseTiming();
    // Only the manifest bundle may stay.
    leftLoaded = leftLoaded || AssetBundleManager::m_LoadedAssetBundles.size() != 1;
    bundles.clear();
    state.ResumeTiming();
  }
  if (leftLoaded) state.SkipWithError("candidates left loaded");
  state.counters["per_candidate"] = benchmark::Counter(
      kCandidates, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_LoadAssetThroughTheLoader)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_ReadAndUnzipDirectly)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_UnloadCheckWaiting)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UnloadCheckUnloadingAll)->Unit(benchmark::kMicrosecond);

}  // namespace
