#pragma once
// `quarle play --watch SRC`: the development loop. SRC is the game's source folder: the
// hot-fix C# project in SRC/hotfix/ and the bundle sources in SRC/bundles/ (bundles.json and
// its files). Before the player starts, the project is compiled (with symbols) into the
// development folder the editor layout reads the assembly from (../Product/ILR/) and the
// bundles are packed into ../Product/AssetBundles/<platform>/, as `quarle pack` packs them.
//
// Then a thread of its own waits on inotify for saves below SRC. A burst of events (an editor
// writes a file, renames it over the old one and touches its backup) is taken as one change
// once 80 ms pass without another. On that thread the change is built: a .cs file compiles
// the project again (a failed compile keeps the last good assembly), any other file repacks
// the bundles (deterministic, so only the bundles whose sources changed get new bytes). The
// outcome goes to the main thread through the player's frame pump, where a failed compile
// prints the compiler's messages and leaves the running code alone, and a good build unloads
// the changed bundles and reloads the game's code (Main::ReloadCode). One line says so when
// the new code has its first frame:
//
//   reloaded HotFix_Quarle in 0.42 s: Main.cs (compile 0.30 s, pack 0.00 s, unload 0.01 s,
//   load 0.05 s, start 0.06 s)

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

namespace quarle::app {

class WatchRun {
 public:
  // Throws std::invalid_argument when SRC has neither a hot-fix project nor bundles.json.
  explicit WatchRun(std::filesystem::path source);
  ~WatchRun();
  WatchRun(const WatchRun&) = delete;
  WatchRun& operator=(const WatchRun&) = delete;

  // The first build and pack, before the player starts; a failure is printed and the run goes
  // on (the start then fails as without the files, and the next good save loads the code).
  // Run with the working folder of the player: the development folders are beside it.
  void Prepare();
  // Starts watching and registers the main-thread step with the frame pump.
  void Start();

  struct State;

 private:
  std::unique_ptr<State> state_;
};

}  // namespace quarle::app
