// Loading 500 small bundles with their dependencies from file:// URLs, the way the bundle
// loader does it (a bundle request per bundle, then an asynchronous read of its assets, all
// delivered through the frame pump), against reading and unzipping the same files directly
// with libzip in the same run. Counters: time per bundle, the CPU time of all threads (the
// CPU column is the main thread's), and the peak resident memory the run added (the
// kernel's high-water mark, reset before each benchmark).

#include <benchmark/benchmark.h>
#include <unistd.h>
#include <zip.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_cpu.h"
#include "bench/bench_memory.h"
#include "bench/bench_unzip.h"
#include "engine/bundle/asset_bundle.h"
#include "engine/bundle/asset_bundle_manifest.h"
#include "engine/bundle/asset_bundle_request.h"
#include "engine/bundle/asset_bundle_web_request.h"
#include "engine/bundle/bundle_writer.h"
#include "engine/bundle/png_codec.h"
#include "engine/core/frame_pump.h"
#include "engine/core/local_time_zone.h"
#include "engine/crypto/md5.h"
#include "engine/io/file_io.h"
#include "engine/log/engine_log.h"

namespace {

// As quarle's main does, before any thread starts.
const bool kTimeZonePinned = (quarle::engine::LocalTimeZone::Pin(), true);

using quarle::bench::ResetPeak;
using quarle::bench::StatusKb;

namespace fs = std::filesystem;
using namespace quarle::engine;

constexpr int kAtlases = 50;
constexpr int kScreens = 450;

std::vector<std::uint8_t> Text(const std::string& s) { return {s.begin(), s.end()}; }

// 50 atlas bundles (a 32x32 texture, four sprites, the atlas) and 450 screen bundles (an
// object template and a small text asset), each screen depending on one or two atlases.
class BundleSet {
 public:
  BundleSet() {
    root_ = fs::temp_directory_path() / ("quarle-bench-bundle-" + std::to_string(::getpid()));
    fs::create_directories(root_);
    PngImage image;
    image.width = image.height = 32;
    for (int i = 0; i < 32 * 32; ++i)
      for (int c : {i & 255, (i * 7) & 255, (i * 13) & 255, 255})
        image.rgba.push_back(static_cast<std::uint8_t>(c));
    const auto png = PngCodec::Encode(image);
    std::vector<ManifestBundle> manifest;
    for (int a = 0; a < kAtlases; ++a) {
      const std::string name = "uiatlas/atlas" + std::to_string(a) + ".spriteatlas.brund3d";
      BundleWriter w(name);
      w.Add("atlas", AssetType::Texture2D, png);
      for (int s = 0; s < 4; ++s) {
        const std::string digit = std::to_string(s);
        w.Add(std::string(1, 's') + digit, AssetType::Sprite,
              Text(R"({"texture":"atlas","rect":[)" + std::to_string(s * 8) + R"(,0,8,8]})"));
      }
      w.Add("atlas", AssetType::SpriteAtlas, Text(R"({"sprites":["s0","s1","s2","s3"]})"));
      manifest.push_back({name, Write(name, w.Write()), {}});
      atlases_.push_back(name);
    }
    for (int i = 0; i < kScreens; ++i) {
      const std::string name = "ui/screen" + std::to_string(i) + ".template.brund3d";
      std::string doc = R"({"name":"Screen)" + std::to_string(i) + R"(","rect":{},"children":[)";
      for (int c = 0; c < 12; ++c)
        doc += std::string(c ? "," : "") + R"({"name":"Item)" + std::to_string(c) +
               R"(","rect":{"anchorMin":[0,0],"anchorMax":[1,1],"sizeDelta":[120,40]}})";
      doc += "]}";
      BundleWriter w(name);
      w.Add("Screen" + std::to_string(i), AssetType::GameObject, Text(doc));
      w.Add("strings", AssetType::TextAsset, Text(std::string(400, static_cast<char>('a' + i % 26))));
      std::vector<std::string> deps{atlases_[i % kAtlases]};
      if (i % 3 == 0) deps.push_back(atlases_[(i * 7 + 1) % kAtlases]);
      if (deps.size() == 2 && deps[0] == deps[1]) deps.pop_back();
      manifest.push_back({name, Write(name, w.Write()), deps});
      screens_.push_back(name);
    }
    manifest_ = std::make_shared<AssetBundleManifest>(manifest);
  }
  ~BundleSet() {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }

  const fs::path& root() const { return root_; }
  const std::vector<std::string>& screens() const { return screens_; }
  std::vector<std::string> all() const {
    std::vector<std::string> names = atlases_;
    names.insert(names.end(), screens_.begin(), screens_.end());
    return names;
  }
  const AssetBundleManifest& manifest() const { return *manifest_; }

 private:
  std::string Write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    FileIO::WriteAtomic(root_ / name, bytes);
    return Md5::ToHex(Md5::Of(bytes));
  }

  fs::path root_;
  std::vector<std::string> atlases_, screens_;
  std::shared_ptr<AssetBundleManifest> manifest_;
};

BundleSet& Set() {
  static BundleSet set;
  return set;
}

void Report(benchmark::State& state, long baseKb, double cpuStart) {
  quarle::bench::ReportAllThreadsCpu(state, cpuStart);
  const double bundles = static_cast<double>(kAtlases + kScreens);
  // Seconds per bundle: the run's time over the bundles it loaded.
  state.counters["per_bundle"] = benchmark::Counter(
      bundles, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  // Memory freed by an earlier benchmark is reused by the allocator, so the added peak of a
  // later one can read lower than alone; peak_rss_MB is the process's whole high-water mark.
  const long peak = StatusKb("VmHWM:");
  state.counters["peak_added_MB"] = static_cast<double>(peak - baseKb) / 1024.0;
  state.counters["peak_rss_MB"] = static_cast<double>(peak) / 1024.0;
}

void PumpUntilDone(const std::vector<std::shared_ptr<AsyncOperation>>& ops) {
  for (;;) {
    FramePump::RunAll();
    bool done = true;
    for (const auto& op : ops) done = done && op->isDone();
    if (done) return;
    std::this_thread::yield();
  }
}

// Every bundle by file:// URL with its hash, sent at once and pumped until all are done.
std::vector<std::shared_ptr<AssetBundleWebRequest>> RequestAll(const BundleSet& set) {
  std::vector<std::shared_ptr<AsyncOperation>> ops;
  std::vector<std::shared_ptr<AssetBundleWebRequest>> requests;
  for (const auto& name : set.all()) {
    auto r = AssetBundleWebRequest::Get("file://" + (set.root() / name).string(),
                                        set.manifest().GetAssetBundleHash(name));
    r->Send();
    requests.push_back(r);
    ops.push_back(r);
  }
  PumpUntilDone(ops);
  return requests;
}

// The bundle loader's way: every bundle and its dependencies by URL with its hash, then the
// asynchronous reads of each screen's template and of a sprite atlas it uses.
void BM_BundleRequestsAndReads(benchmark::State& state) {
  EngineLog::SetConsole(false);
  BundleSet& set = Set();
  const long base = ResetPeak();
  const double cpuStart = quarle::bench::ProcessCpuSeconds();
  for (auto _ : state) {
    std::vector<std::shared_ptr<AsyncOperation>> ops;
    const auto requests = RequestAll(set);
    for (const auto& r : requests) {
      if (!r->assetBundle()) state.SkipWithError(r->error().c_str());
    }
    if (!state.error_occurred()) {
      for (std::size_t i = 0; i < set.screens().size(); ++i) {
        auto bundle = AssetBundle::GetLoaded(set.screens()[i]);
        ops.push_back(bundle->LoadAssetAsync("Screen" + std::to_string(i), AssetType::GameObject));
        const auto deps = set.manifest().GetAllDependencies(set.screens()[i]);
        ops.push_back(AssetBundle::GetLoaded(deps.front())->LoadAssetAsync("atlas", AssetType::SpriteAtlas));
      }
      PumpUntilDone(ops);
    }
    for (const auto& r : requests)
      if (r->assetBundle()) r->assetBundle()->Unload(true);
  }
  Report(state, base, cpuStart);
}

// The same bundles loaded and read synchronously on the calling thread.
void BM_SynchronousLoadAndRead(benchmark::State& state) {
  EngineLog::SetConsole(false);
  BundleSet& set = Set();
  const long base = ResetPeak();
  const double cpuStart = quarle::bench::ProcessCpuSeconds();
  for (auto _ : state) {
    std::vector<std::shared_ptr<AssetBundle>> bundles;
    for (const auto& name : set.all())
      bundles.push_back(AssetBundle::LoadFromFile((set.root() / name).string()));
    for (std::size_t i = 0; i < set.screens().size(); ++i) {
      benchmark::DoNotOptimize(
          AssetBundle::GetLoaded(set.screens()[i])->LoadAsset("Screen" + std::to_string(i)));
      const auto deps = set.manifest().GetAllDependencies(set.screens()[i]);
      benchmark::DoNotOptimize(
          AssetBundle::GetLoaded(deps.front())->LoadAsset("atlas", AssetType::SpriteAtlas));
    }
    for (auto& b : bundles) b->Unload(true);
  }
  Report(state, base, cpuStart);
}

// The floor: read each file and inflate every entry with libzip, nothing decoded or built.
void BM_ReadAndUnzipDirectly(benchmark::State& state) {
  BundleSet& set = Set();
  const long base = ResetPeak();
  const double cpuStart = quarle::bench::ProcessCpuSeconds();
  std::vector<std::uint8_t> entry;
  for (auto _ : state) {
    for (const auto& name : set.all()) {
      quarle::bench::ReadAndUnzip(set.root() / name, entry);
    }
  }
  Report(state, base, cpuStart);
}

// The bundle requests alone, without the reads: where the time of the full run goes.
void BM_BundleRequestsOnly(benchmark::State& state) {
  EngineLog::SetConsole(false);
  BundleSet& set = Set();
  const long base = ResetPeak();
  const double cpuStart = quarle::bench::ProcessCpuSeconds();
  for (auto _ : state) {
    for (const auto& r : RequestAll(set)) {
      if (!r->assetBundle()) state.SkipWithError(r->error().c_str());
      if (r->assetBundle()) r->assetBundle()->Unload(true);
    }
  }
  Report(state, base, cpuStart);
}

BENCHMARK(BM_BundleRequestsAndReads)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BundleRequestsOnly)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SynchronousLoadAndRead)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadAndUnzipDirectly)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
