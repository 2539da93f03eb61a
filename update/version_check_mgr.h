#pragma once
// The version check (Mgr::VersionCheck), the first stage of the start task. It shows the
// version check screen, asks the channel's version server what is current, sends the player
// to a new application package when the server demands it, compares the resource lists of
// the package, the persistent data folder and the resource host, downloads every changed
// bundle through up to five verified slots, records the result in the persistent list and
// registers, for every bundle, the URL the bundle loader loads it from.
//
//   co_await Mgr::VersionCheck->Check();       // the start task
//   Mgr::VersionCheck->SetPhase(VersionCheckMgr::Phase::PreloadData);   // hot-fix code
//   co_await Mgr::VersionCheck->Close();
//
// The request, list and update steps run detached; Check() learns of their end only through
// isUpdateCheckComplete, polled once per frame. A failure that the player can retry parks the
// check on a dialog whose confirm runs the step again.

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>

#include "engine/core/object_ref.h"
#include "engine/net/web_request.h"
#include "shell/base_mgr.h"
#include "tasks/c_task.h"
#include "update/ab_res_info.h"
#include "update/frame_stopwatch.h"
#include "update/version_check_ui.h"
#include "update/version_info.h"

namespace quarle::engine {
class PartFileJob;
}

namespace quarle {

class VersionCheckUI;
class ABDownLoad;

class VersionCheckMgr : public BaseMgr<VersionCheckMgr> {
 public:
  enum class Phase : std::int32_t {
    Initial = 0,
    InitResource = 1,
    PreloadData = 2,
    PreloadAssets = 3,
    Finish = 4
  };

  static constexpr int kMaxSlots = 5;
  // The screen's template in the game's resource folder.
  static inline const std::string kScreenTemplate = "VersionCheck/VersionCheckUI";

  std::int32_t ResVersion = 0;
  VersionInfo remoteVersion;
  std::optional<ABResInfo> remoteABRes;
  std::optional<ABResInfo> streamingABRes;
  std::optional<ABResInfo> persistentABRes;
  // Whether persistentABRes is the list stored on the device (not the package's standing in).
  bool persistentStored_ = false;
  std::deque<ABResFile> needUpdateList;
  std::uint64_t totalSizeVer = 0;
  std::uint64_t downSizeVer = 0;
  bool IsUseStreamingConfig = false;
  std::string url;
  std::string installPath;
  engine::ObjectRef<VersionCheckUI> checkUI;
  bool isUpdateCheckComplete = false;

  // What the download scheduler reports once per pass, and the check once when it is
  // complete (`complete`; nothing downloaded leaves the counts at 0), for a progress read-out
  // outside the screen (the launcher's terminal line).
  struct UpdateProgress {
    std::uint64_t doneBytes = 0;
    std::uint64_t totalBytes = 0;
    std::uint64_t bytesPerSecond = 0;
    std::size_t filesDone = 0;
    std::size_t filesTotal = 0;
    bool complete = false;
    std::int32_t resVersion = 0;
  };
  static inline std::function<void(const UpdateProgress&)> onUpdateProgress;
  // `quarle play --plan`: the check decides what to download, logs each file with its bytes
  // and reason ("plan: …"), and the application quits before anything is downloaded.
  static inline bool planOnly = false;
  static inline bool planLogged = false;

  ~VersionCheckMgr() override;

  CTask<void> Check();
  void SetPhase(Phase value);
  void SetTitle(const std::string& title);
  void SetValue(float val, float estimate);
  void SetValue(float val, bool immediately) { SetValue(val, immediately ? 0.0f : 0.3f); }
  void SetInfo(const std::optional<std::string>& title, float val, float estimate);
  void SetInfo(const std::optional<std::string>& title, float val) { SetInfo(title, val, 0.0f); }
  void SetVersion(std::int32_t resVersion);
  void ShowError(const std::string& error);
  CTask<void> Close();
  void Dispose() override;

  // Package update.
  CTask<bool> CheckRemoteUpdate();
  void DownloadApk(std::string url, std::string path);
  void InstallApk(const std::string& apkPath);

  // "1024.00K", "1.00M": single-precision, two decimals.
  static std::string getSizeString(std::uint64_t size);
  // The version request URL for this application, channel and device.
  static std::string GetVersionUrl();
  // True when the installed application version sorts before `remote` in the culture-aware
  // string order; an absent remote version never makes it older.
  static bool IsOlderApp(const std::string& installed, const std::optional<std::string>& remote);

  // Package download state, stepped once per frame while `apkRequest_` or `apkWrite_` is set.
  void Update() override;

 private:
  CTask<void> ValidationVersion();
  CTask<void> loadPersistentABFiles();
  CTask<void> loadStreamingABFiles();
  CTask<void> loadRemoteABFiles();
  CTask<void> updateABFile();
  void SetComplate(ABResInfo& abRes);
  void saveABFileInfo(bool isAllUpdate);
  // saveABFileInfo with its failure logged (and, for the complete list, shown); false when
  // the list could not be stored.
  bool SaveListNow(bool isAllUpdate);
  // The decision: queues what must be downloaded from remoteABRes, or registers the local
  // list when nothing must be.
  void DecideUpdate();
  // Whether the lists alone say that `entry` of remoteABRes must be downloaded.
  bool MustDownload(const ABResFile& entry) const;
  // Before the decision: the files it would download that are already stored with the remote
  // entry's size and digest (an update killed after storing them), into storedMatches_.
  CTask<void> FindStoredMatches();
  void StartUpdateAfterSpaceCheck();
  // Detached runs of the private steps, as the dialogs' retry actions start them.
  void RunDetached(CTask<void> (VersionCheckMgr::*step)());

  // Package download.
  void StepApkDownload();
  // Sends the request, its body to the package's part.
  void SendApkRequest();
  void FinishApkWrite();
  // Logs the failure and offers the download again.
  void FailApkDownload(const std::string& error);
  std::shared_ptr<engine::WebRequest> apkRequest_;
  // The package being put in place, and whether a newer download has replaced it meanwhile.
  std::shared_ptr<engine::PartFileJob> apkWrite_;
  bool apkWriteSuperseded_ = false;
  std::uint64_t apkTotal_ = 0;
  std::uint64_t apkLast_ = 0;
  double apkCounter_ = 0;
  FrameStopwatch apkWatch_;
  // The last report of the scheduler in this check.
  UpdateProgress progress_;
  // Files of remoteABRes that FindStoredMatches found stored as listed.
  std::unordered_set<std::string> storedMatches_;
};

}  // namespace quarle
