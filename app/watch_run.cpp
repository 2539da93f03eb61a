#include "app/watch_run.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <vector>

#include "assets/asset_bundle_manager.h"
#include "engine/bundle/asset_bundle.h"
#include "engine/core/frame_pump.h"
#include "engine/log/engine_log.h"
#include "shell/app_setting.h"
#include "shell/main/main.h"
#include "tools/hotfix_build.h"
#include "tools/pack.h"

namespace quarle::app {
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

std::string Fixed(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f s", seconds);
  return text;
}

// Files an editor writes beside the one it saves, which change nothing.
bool IsEditorScratch(const std::string& name) {
  return name.empty() || name[0] == '.' || name.back() == '~' || name.ends_with(".swp") ||
         name.ends_with(".swx") || name.ends_with(".tmp") || name[0] == '#';
}

// What one burst of saves changed, built on the watching thread.
struct Outcome {
  Clock::time_point saved;         // the first event of the burst
  std::vector<std::string> names;  // the changed files' names, as the reload line gives them
  bool code = false;               // a .cs file changed: the assembly was compiled
  bool ok = true;
  std::string errors;                // the compiler's messages, or why the pack failed
  std::vector<std::string> bundles;  // bundle files whose bytes changed
  double compile = 0, pack = 0;
};

}  // namespace

struct WatchRun::State {
  fs::path source, hotfix, bundles;
  fs::path ilrDir, bundleOut;

  int inotify = -1;
  int stop = -1;  // an eventfd: written once to end the thread
  std::map<int, fs::path> watched;
  std::thread thread;

  std::mutex mutex;
  std::deque<Outcome> done;  // built, for the main thread

  // Main thread only.
  std::optional<Outcome> reloading;
  bool reloaded = false;  // the new code's entry point has run; the line goes out next frame
  double unload = 0, load = 0;
  Clock::time_point startedAt;

  static inline State* current = nullptr;

  bool HasCode() const { return fs::is_directory(hotfix); }
  bool HasBundles() const { return fs::is_regular_file(bundles / "bundles.json"); }

  // Compiles the project into the development folder; the symbols also go where the editor
  // layout looks for them first (HotFix_Quarle.pdb), so an older copy there cannot shadow them.
  bool Compile(std::string& output, double& seconds) const {
    const Clock::time_point begin = Clock::now();
    tools::HotFixBuildResult built;
    try {
      built = tools::BuildHotFix({.source = hotfix, .out = ilrDir});
    } catch (const std::exception& e) {
      built.output = e.what();
    }
    if (built.ok) {
      const fs::path mdb = ilrDir / (std::string(tools::kHotFixAssemblyName) + ".dll.mdb");
      const fs::path pdb = ilrDir / (std::string(tools::kHotFixAssemblyName) + ".pdb");
      const fs::path next = pdb.string() + ".next";
      std::error_code error;
      fs::copy_file(mdb, next, fs::copy_options::overwrite_existing, error);
      if (!error) fs::rename(next, pdb, error);
      if (error) {
        built.ok = false;
        built.output += "cannot place the symbols at " + pdb.string() + ": " + error.message() + "\n";
      }
    }
    seconds = Seconds(Clock::now() - begin);
    output = built.output;
    return built.ok;
  }

  // Packs the bundles as `quarle pack` does; the bundles whose bytes changed are returned.
  bool PackBundles(std::vector<std::string>& changed, std::string& error, double& seconds) const {
    const Clock::time_point begin = Clock::now();
    std::map<std::string, std::string> before;
    if (auto list = tools::ReadResourceList(bundleOut / "ABFiles.txt"))
      for (const tools::ResourceFile& f : *list) before[f.file] = f.md5;
    const std::string stem = ilrDir.string() + "/" + tools::kHotFixAssemblyName;
    tools::PackOptions options{.source = bundles, .out = bundleOut};
    // The editor layout reads the assembly from the development folder, not from its bundle:
    // before a first good compile the bundle holds the source's placeholder.
    for (const auto& [asset, built] : {std::pair{"Data/HotFix/HotFix_Quarle.bytes", stem + ".dll"},
                                       std::pair{"Data/HotFix/HotFix_Quarle_pdb.bytes", stem + ".dll.mdb"}}) {
      std::error_code error;
      options.files[asset] = fs::exists(built, error) ? fs::path(built) : bundles / asset;
    }
    try {
      for (const tools::ResourceFile& f : tools::Pack(options).files) {
        auto found = before.find(f.file);
        if (found == before.end() || found->second != f.md5) changed.push_back(f.file);
      }
    } catch (const std::exception& e) {
      error = e.what();
    }
    seconds = Seconds(Clock::now() - begin);
    return error.empty();
  }

  void Watch(const fs::path& dir) {
    std::error_code error;
    if (!fs::is_directory(dir, error)) return;
    const int wd = inotify_add_watch(inotify, dir.c_str(),
                                     IN_CLOSE_WRITE | IN_MOVED_TO | IN_CREATE | IN_DELETE | IN_MOVED_FROM);
    if (wd >= 0) watched[wd] = dir;
    for (fs::recursive_directory_iterator it(dir, error), end; !error && it != end; it.increment(error))
      if (it->is_directory(error)) {
        const int sub =
            inotify_add_watch(inotify, it->path().c_str(),
                              IN_CLOSE_WRITE | IN_MOVED_TO | IN_CREATE | IN_DELETE | IN_MOVED_FROM);
        if (sub >= 0) watched[sub] = it->path();
      }
  }

  // Reads what inotify has; the changed files go to `changed` (relative to SRC). False when the
  // thread is asked to stop. `wait` -1: until something comes.
  bool Read(int wait, std::set<fs::path>& changed, bool& any) {
    pollfd fds[2] = {{inotify, POLLIN, 0}, {stop, POLLIN, 0}};
    any = false;
    if (poll(fds, 2, wait) < 0) return errno == EINTR;
    if (fds[1].revents != 0) return false;
    if ((fds[0].revents & POLLIN) == 0) return true;
    alignas(inotify_event) char buffer[16 * 1024];
    const ssize_t n = read(inotify, buffer, sizeof buffer);
    for (ssize_t at = 0; n > 0 && at < n;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      const auto dir = watched.find(event->wd);
      if (dir == watched.end() || event->len == 0) continue;
      const std::string name(event->name);
      const fs::path path = dir->second / name;
      if ((event->mask & IN_ISDIR) != 0) {
        if ((event->mask & (IN_CREATE | IN_MOVED_TO)) != 0) Watch(path);
        continue;
      }
      if (IsEditorScratch(name)) continue;
      changed.insert(path.lexically_relative(source));
      any = true;
    }
    return true;
  }

  void Loop() {
    for (;;) {
      std::set<fs::path> changed;
      bool any = false;
      if (!Read(-1, changed, any)) return;
      if (!any) continue;
      const Clock::time_point saved = Clock::now();
      // The rest of the burst: until 80 ms pass quietly, at most a second.
      while (Clock::now() - saved < std::chrono::seconds(1)) {
        if (!Read(80, changed, any)) return;
        if (!any) break;
      }
      Outcome outcome = Build(changed);
      outcome.saved = saved;
      std::lock_guard lock(mutex);
      done.push_back(std::move(outcome));
    }
  }

  Outcome Build(const std::set<fs::path>& changed) const {
    Outcome outcome;
    bool assets = false;
    std::vector<std::string> gone;  // deleted, or a tool's scratch file renamed over a source
    for (const fs::path& file : changed) {
      const bool inCode = !file.empty() && *file.begin() == "hotfix";
      const bool inBundles = !file.empty() && *file.begin() == "bundles";
      if (inCode && file.extension() == ".cs") {
        outcome.code = true;
      } else if (inBundles) {
        assets = true;
      } else {
        continue;
      }
      std::error_code error;
      (fs::exists(source / file, error) ? outcome.names : gone).push_back(file.filename().string());
    }
    if (outcome.names.empty()) outcome.names = std::move(gone);
    if (outcome.names.empty()) {
      outcome.ok = false;  // nothing the game is made of: nothing to do
      return outcome;
    }
    if (outcome.code) outcome.ok = Compile(outcome.errors, outcome.compile);
    if (outcome.ok && assets) outcome.ok = PackBundles(outcome.bundles, outcome.errors, outcome.pack);
    return outcome;
  }

  // Main thread, at every frame's pump.
  static void Step() {
    State* self = current;
    if (self != nullptr) self->Deliver();
  }

  void Deliver() {
    if (reloading) {
      if (!reloaded) return;
      const double start = Seconds(Clock::now() - startedAt);
      std::string names;
      for (const std::string& name : reloading->names) names += (names.empty() ? "" : ", ") + name;
      engine::EngineLog::Info("reloaded " + std::string(tools::kHotFixAssemblyName) + " in " +
                              Fixed(Seconds(Clock::now() - reloading->saved)) + ": " + names + " (compile " +
                              Fixed(reloading->compile) + ", pack " + Fixed(reloading->pack) + ", unload " +
                              Fixed(unload) + ", load " + Fixed(load) + ", start " + Fixed(start) + ")");
      reloading.reset();
      reloaded = false;
    }
    Main* main = Main::I;
    // The first start has not reached the code yet: the change waits for it.
    if (main == nullptr || !main->CodeStageReached()) return;
    std::optional<Outcome> next;
    {
      std::lock_guard lock(mutex);
      // Later bursts are built already; the last good one is what runs.
      while (!done.empty()) {
        Outcome outcome = std::move(done.front());
        done.pop_front();
        if (!outcome.ok) {
          if (!outcome.errors.empty())
            engine::EngineLog::Error(std::string(outcome.code ? "hot-fix build failed" : "pack failed") +
                                     "; the running code stays:\n" + outcome.errors);
          continue;
        }
        if (next) {
          outcome.names.insert(outcome.names.begin(), next->names.begin(), next->names.end());
          outcome.bundles.insert(outcome.bundles.begin(), next->bundles.begin(), next->bundles.end());
          outcome.saved = next->saved;
        }
        next = std::move(outcome);
      }
    }
    if (!next) return;
    Reload(*main, std::move(*next));
  }

  void Reload(Main& main, Outcome outcome) {
    // Changed bundles are read again from the development folder when next loaded.
    // The manifest stays: a change of dependencies needs a new run.
    for (const std::string& bundle : outcome.bundles) {
      if (bundle == AppSetting::PlatformName()) continue;
      AssetBundleManager::UnloadAssetBundle(bundle, true, true, false);
      for (auto& loaded : engine::AssetBundle::GetAllLoadedAssetBundles())
        if (loaded->name() == bundle) loaded->Unload(true);
    }
    reloading = std::move(outcome);
    main.ReloadCode([this](std::exception_ptr failure, const Main::ReloadTimes& times) {
      unload = times.unload;
      load = times.load;
      startedAt = times.loaded;
      if (failure) {
        try {
          std::rethrow_exception(failure);
        } catch (const std::exception& e) {
          engine::EngineLog::Error(std::string("the reloaded code did not start: ") + e.what());
        }
        reloading.reset();
        return;
      }
      reloaded = true;
    });
  }
};

WatchRun::WatchRun(fs::path source) : state_(std::make_unique<State>()) {
  State& s = *state_;
  s.source = fs::absolute(source).lexically_normal();
  s.hotfix = s.source / "hotfix";
  s.bundles = s.source / "bundles";
  if (!s.HasCode() && !s.HasBundles())
    throw std::invalid_argument("--watch " + source.string() +
                                ": no hot-fix project (hotfix/) and no bundles (bundles/bundles.json) there");
}

WatchRun::~WatchRun() {
  State& s = *state_;
  if (State::current == &s) {
    engine::FramePump::Unregister(&State::Step);
    State::current = nullptr;
  }
  if (s.thread.joinable()) {
    const std::uint64_t one = 1;
    (void)!write(s.stop, &one, sizeof one);
    s.thread.join();
  }
  if (s.inotify >= 0) close(s.inotify);
  if (s.stop >= 0) close(s.stop);
}

void WatchRun::Prepare() {
  State& s = *state_;
  Main::waitsForNewCode = true;
  s.ilrDir = AppSetting::ILRCodeDir();
  s.bundleOut = AppSetting::ExportResBaseDir() + AppSetting::PlatformName();
  fs::create_directories(s.ilrDir);
  if (s.HasCode()) {
    std::string output;
    double seconds = 0;
    if (!s.Compile(output, seconds)) engine::EngineLog::Error("hot-fix build failed:\n" + output);
  }
  if (s.HasBundles()) {
    std::vector<std::string> changed;
    std::string error;
    double seconds = 0;
    if (!s.PackBundles(changed, error, seconds)) engine::EngineLog::Error("pack failed: " + error);
  }
}

void WatchRun::Start() {
  State& s = *state_;
  s.inotify = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
  s.stop = eventfd(0, EFD_CLOEXEC);
  if (s.inotify < 0 || s.stop < 0)
    throw std::runtime_error("cannot watch " + s.source.string() + " (inotify)");
  s.Watch(s.hotfix);
  s.Watch(s.bundles);
  engine::EngineLog::Info("watching " + s.source.string() +
                          ": a saved .cs reloads the hot-fix code, a saved " +
                          "bundle file repacks its bundles");
  State::current = &s;
  engine::FramePump::Register(&State::Step);
  s.thread = std::thread([&s] { s.Loop(); });
}

}  // namespace quarle::app
