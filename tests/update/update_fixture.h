#pragma once
// What the resource update suites share: a game folder with the version check screen and a
// packed package copy, a resource host and version server in the process (tools::
// ResourceServer) with a packed remote copy, a player with the task manager and the version
// check manager, frames of exact game time, the screen's dialog, and the bundles the check
// registered.
//
//   PackPackage(Bundles(3), 4);
//   PackRemote(Bundles(3, 1), 5);
//   Serve();
//   WriteReply(Reply(5));
//   StartPlayer();
//   auto check = Run([] { return Mgr::VersionCheck->Check(); });
//   ASSERT_TRUE(StepUntil([&] { return check->ended(); }, 200, 0.25f));
//
// Frame() first lets every transfer started so far finish, so each request sent in a frame
// is delivered by the next one and a run has the same frame timeline every time. Tests that
// need transfers in flight across frames (a slow or stalled host) use RawFrame().

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/player.h"
#include "engine/log/engine_log.h"
#include "shell/game_channel.h"
#include "shell/mgr.h"
#include "tasks/tasks.h"
#include "tests/support/task_outcome.h"
#include "tests/support/test_support.h"
#include "tools/pack.h"
#include "tools/serve.h"
#include "update/version_check_mgr.h"
#include "update/version_check_ui.h"

namespace quarle::testing {

// One bundle of a packed copy: the path the game loads it by ("Res/B00", packed as
// "res/b00.brund3d") and the text asset it holds.
struct BundleSource {
  std::string path;
  std::string text;
};

// `count` bundles "Res/B00", "Res/B01", ... of about `bytes` bytes each, of text that
// compresses poorly (so a packed bundle is about that large). `edition` changes every text:
// the same count with another edition gives the same files with other digests.
std::vector<BundleSource> Bundles(int count, int edition = 0, int bytes = 3000);
// The packed file name of a bundle path: "Res/B00" -> "res/b00.brund3d".
std::string FileOf(const std::string& bundlePath);

class UpdateTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Between the cases of a table: everything torn down and set up again, over an emptied
  // persistent data folder, package copy and server root, and a cleared log.
  void NextCase();

  // app.json of the game folder, read when the player starts: the installed version and the
  // device's network kind ("wifi", "carrier", "none").
  void WriteAppJson(const std::string& version, const std::string& network = "wifi");

  // The package copy, into the game's StreamingAssets/Android/ (three-field lines).
  tools::PackResult PackPackage(const std::vector<BundleSource>& bundles, int version);
  // The remote copy, into the server's root (five-field lines of `version`).
  tools::PackResult PackRemote(const std::vector<BundleSource>& bundles, int version);

  // A persistent copy as an earlier update leaves it: the bundles and a five-field list of
  // `version` in the persistent data folder.
  tools::PackResult PackPersistent(const std::vector<BundleSource>& bundles, int version);

  // Starts the resource host and version server (https with the build's demo certificate,
  // trusted by the player, when `tls`).
  tools::ResourceServer& Serve(const std::string& faults = "", bool tls = false);
  // The version reply the server answers with (read again on every request).
  void WriteReply(const std::string& text);
  // A reply object: this game's application version, `resVersion`, ResURL = the server's
  // resource root; `extra` adds or replaces members (null removes one).
  std::string Reply(int resVersion, const nlohmann::json& extra = nlohmann::json::object()) const;

  // A new player over the game folder with the task manager and the version check manager,
  // a release build on the development channel Test001 whose server is the ResourceServer
  // (Serve() first). `channel` replaces the channel; `editor` runs the player in editor mode.
  void StartPlayer(std::optional<GameChannel> channel = std::nullopt, bool editor = false);
  // Builds the version check screen from the game's template and gives it to the manager,
  // as Check() does (for tests that drive a slot without the whole check).
  VersionCheckUI* OpenScreen();

  // Settles the transfers in flight, then one frame of `dt` seconds.
  void Frame(float dt = 0.25f);
  // One frame without waiting for the network (a short real pause so the network thread
  // gets on).
  void RawFrame(float dt = 0.25f);
  // Frames until `done` holds; fails the test when `budget` frames were not enough.
  bool StepUntil(const std::function<bool()>& done, int budget, float dt = 0.25f);
  bool RawStepUntil(const std::function<bool()>& done, int budget, float dt = 0.25f);
  // Frames of `dt` until `seconds` of game time have passed.
  void Advance(float seconds, float dt = 0.25f);

  // Runs the task that `make` returns as a root of the task manager (RunKept).
  template <typename F>
  auto Run(F make) {
    return RunKept(std::move(make));
  }
  // Check() as the start task runs it.
  std::shared_ptr<Outcome<void>> RunCheck();
  // Runs Check() to its end within `budget` frames of `dt`; fails the test when it does not
  // complete.
  void CheckToEnd(int budget = 400, float dt = 0.25f);

  // Frames until a dialog shows; false (with a failure) when the check ended or `budget`
  // frames ran out first.
  bool StepToDialog(const std::shared_ptr<Outcome<void>>& check, int budget = 200, float dt = 0.25f);
  // The check stays parked on its dialog: 40 frames later it has neither ended nor completed.
  void ExpectParked(const std::shared_ptr<Outcome<void>>& check, float dt = 0.25f);

  // The screen and its dialog.
  VersionCheckUI* Screen() const;
  bool DialogShows() const;
  std::string DialogText() const;
  std::string DialogTitle() const;
  bool CancelShown() const;
  std::string InfoText() const;
  void PressConfirm();
  void PressCancel();

  // Requests the server saw for a packed file (its /res/ path), for every file of `files`,
  // and for the version. Each first lets the transfers in flight finish, so every request
  // sent so far is counted.
  int Hits(const std::string& file) const;
  int TotalHits(const std::vector<tools::ResourceFile>& files) const;
  int ReplyHits() const;
  // The server's request lines ("... POST /VersionServer/Version?v=1.0.3&... 200 ..."), in
  // the order answered.
  std::vector<std::string> ServerLines() const;

  // The persistent data folder's platform folder (AppSetting::PersistentDataPath()).
  std::filesystem::path PersistentDir() const { return data.Path() / "Android"; }
  std::filesystem::path PackageDir() const { return game.Path() / "StreamingAssets" / "Android"; }
  // The URL the check registered for a bundle, or "" when none.
  static std::string RegisteredUrl(const std::string& file);
  std::string PackageUrl(const std::string& file) const;
  std::string PersistentUrl(const std::string& file) const;
  // Every file of `packed` lies in the persistent folder with the remote copy's bytes.
  void ExpectStoredAsRemote(const tools::PackResult& packed) const;

  // The game and data folders carry a space and a '#', as folders on a device may: every URL
  // the update builds from them must stay one path.
  TempDir game{"game folder #1"}, data{"data folder #1"}, remote, sources;
  std::unique_ptr<tools::ResourceServer> server;
  std::unique_ptr<engine::Player> player;
  engine::LogCapture log;

 private:
  static void Settle();
  tools::PackResult PackInto(const std::vector<BundleSource>& bundles, int version,
                             tools::ResourceListForm form, const std::filesystem::path& out);
  int packs_ = 0;
  mutable std::mutex serverLinesMutex_;
  std::vector<std::string> serverLines_;
};

}  // namespace quarle::testing
