// The version check's resource lists: the package copy, the persistent copy and the resource
// host's copy, the decision of what to download, the saved list and the registration of every
// bundle's URL with the bundle loader.

#include <filesystem>

#include "assets/asset_bundle_manager.h"
#include "assets/stored_bundles.h"
#include "engine/core/application.h"
#include "engine/io/file_io.h"
#include "engine/jobs/md5_file_job.h"
#include "engine/log/engine_log.h"
#include "engine/net/web_request.h"
#include "engine/text/composite_format.h"
#include "engine/text/url_path.h"
#include "shell/app_setting.h"
#include "shell/clog.h"
#include "shell/file_utils.h"
#include "tasks/c_task_extension.h"
#include "ui/utils.h"
#include "update/list_signature.h"
#include "update/reply_bounds.h"
#include "update/transport_error.h"
#include "update/update_leftovers.h"
#include "update/ver_check_lang.h"
#include "update/version_check_mgr.h"

namespace quarle {
namespace {

// A signature is 64 bytes; a little more shows a host that sends something else.
constexpr std::uint64_t kMaxSignatureBytes = 1024;

struct Fetched {
  std::string error;  // empty on success
  std::string text;
};

CTask<Fetched> Fetch(std::string url, std::uint64_t maxBytes = kMaxListBytes) {
  auto request = engine::WebRequest::Get(url);
  request->SetMaxBodyBytes(maxBytes);
  request->Send();
  co_await *request;
  co_return Fetched{TransportError(*request), request->text()};
}

}  // namespace

CTask<void> VersionCheckMgr::loadStreamingABFiles() {
  const std::string listUrl = AppSetting::StreamingAssetsURL() + AppSetting::ABFiles;
  CLog::Log({listUrl});
  Fetched list = co_await Fetch(listUrl);
  if (list.error.empty()) {
    // A package list that cannot be read is treated like one that cannot be fetched: the
    // check goes on without it.
    try {
      streamingABRes.emplace(list.text, true);
      co_return;
    } catch (const ABResError& e) {
      list.error = e.what();
    }
  }
  CLog::Error({"Load StreamingAssets Error:" + list.error});
}

CTask<void> VersionCheckMgr::loadPersistentABFiles() {
  persistentStored_ = false;
  co_await loadStreamingABFiles();
  // A package at least as new as the server's resources is used unchanged.
  if (streamingABRes && streamingABRes->Version >= remoteVersion.ResVersion) {
    persistentABRes = streamingABRes;
    CLog::Log({"Use StreamingABFiles"});
    co_return;
  }
  const std::string listUrl = AppSetting::PersistentDataURL() + AppSetting::ABFiles;
  const Fetched list = co_await Fetch(listUrl);
  if (list.error.empty()) {
    try {
      persistentABRes.emplace(list.text, false);
      persistentStored_ = true;
      co_return;
    } catch (const ABResError& e) {
      CLog::Error({"Load PersistentData ABFiles Error:" + std::string(e.what())});
    }
  }
  // No usable persistent copy: the package's stands in for it.
  co_await loadStreamingABFiles();
  persistentABRes = streamingABRes;
}

CTask<void> VersionCheckMgr::loadRemoteABFiles() {
  const std::string listUrl = remoteVersion.ResURL.value_or(std::string()) + AppSetting::ABFiles;
  const auto retry = [this] { RunDetached(&VersionCheckMgr::loadRemoteABFiles); };
  const Fetched list = co_await Fetch(listUrl);
  // The host serves a list this game cannot use, or cannot trust: nothing is downloaded from
  // it and nothing stored changes.
  const auto refuse = [&](const std::string& reason) {
    CLog::Error({"URL Error[" + listUrl + "]:" + reason + " "});
    isUpdateCheckComplete = false;
    if (checkUI)
      checkUI->Confirm(retry, nullptr, VerCheckLang::Version_Platform_Error(), VerCheckLang::ErrorTitle(),
                       true);
  };
  if (!list.error.empty()) {
    CLog::Error({"URL Error[" + listUrl + "]:" + list.error + " "});
    isUpdateCheckComplete = false;
    if (checkUI)
      checkUI->Confirm(retry, nullptr, VerCheckLang::Request_Version_Error(), VerCheckLang::ErrorTitle(),
                       true);
    co_return;
  }
  // A build with the publisher's key takes a list on a production channel only when its
  // signature, beside it on the host, verifies over the very bytes received.
  const std::optional<engine::Ed25519::PublicKey> key = ListSignature::Key();
  const bool mustBeSigned = key && (!AppSetting::channel || AppSetting::channel->isProduction());
  if (mustBeSigned) {
    const Fetched signature = co_await Fetch(listUrl + ListSignature::kFileSuffix, kMaxSignatureBytes);
    if (!signature.error.empty() || !ListSignature::Verifies(*key, list.text, signature.text)) {
      refuse(ListSignature::kRefusal);
      co_return;
    }
  }
  try {
    remoteABRes.emplace(list.text, false);
  } catch (const ABResError& e) {
    refuse(e.what());
    co_return;
  }
  // A signed list older than the one stored is an old list replayed, not an update.
  if (mustBeSigned && persistentStored_ && persistentABRes && persistentABRes->Version != 0 &&
      remoteABRes->Version < persistentABRes->Version) {
    const std::string reason = "resource list version " + std::to_string(remoteABRes->Version) +
                               " is older than the stored version " +
                               std::to_string(persistentABRes->Version);
    remoteABRes.reset();
    refuse(reason);
    co_return;
  }
  co_await FindStoredMatches();
  DecideUpdate();
}

bool VersionCheckMgr::MustDownload(const ABResFile& entry) const {
  const ABResFile* local = persistentABRes ? persistentABRes->Find(entry.File) : nullptr;
  if (!persistentABRes || persistentABRes->Version == 0) {
    // No usable local list (a header of 0 is a list saved while an update was running). Its
    // entries that the package holds unchanged are still true: the package cannot change
    // under a running update, and the update left them there.
    const ABResFile* packaged = streamingABRes ? streamingABRes->Find(entry.File) : nullptr;
    return !(local != nullptr && local->isStreaming && local->MD5 == entry.MD5 && packaged != nullptr &&
             packaged->MD5 == entry.MD5);
  }
  std::error_code ec;
  return local == nullptr || (local->MD5 != entry.MD5 && local->Version < remoteABRes->Version) ||
         (!local->isStreaming &&
          !std::filesystem::exists(AppSetting::PersistentDataPath() + local->File, ec));
}

CTask<void> VersionCheckMgr::FindStoredMatches() {
  storedMatches_.clear();
  struct Check {
    std::string file;
    std::string md5;
    std::shared_ptr<engine::Md5FileJob> job;
  };
  std::vector<Check> checks;
  for (const ABResFile& entry : remoteABRes->Files()) {
    if (!MustDownload(entry)) continue;
    const std::filesystem::path stored = AppSetting::PersistentDataPath() + entry.File;
    std::error_code ec;
    // The size first: a file of another size is not worth reading.
    if (!std::filesystem::is_regular_file(stored, ec) ||
        std::filesystem::file_size(stored, ec) != entry.Size || ec)
      continue;
    checks.push_back({entry.File, entry.MD5, engine::Md5FileJob::Start(stored)});
  }
  for (Check& check : checks) {
    co_await *check.job;
    if (!check.job->failed() && check.job->hex() == check.md5) storedMatches_.insert(check.file);
  }
}

void VersionCheckMgr::DecideUpdate() {
  needUpdateList.clear();
  totalSizeVer = 0;
  const std::int32_t remoteListVersion = remoteABRes->Version;
  std::size_t keptStored = 0;
  const auto queue = [&](ABResFile& entry) {
    totalSizeVer += entry.Size;
    if (storedMatches_.contains(entry.File)) {
      // Stored and verified before: kept as if downloaded now, and counted as done.
      downSizeVer += entry.Size;
      ++keptStored;
      return;
    }
    needUpdateList.push_back(entry);
  };
  const bool unfinished = !persistentABRes || persistentABRes->Version == 0;
  if (unfinished) CLog::Log({"全部需要重新下载"});
  std::vector<std::string> plan;
  for (ABResFile& entry : remoteABRes->Files()) {
    if (MustDownload(entry)) {
      if (planOnly && !storedMatches_.contains(entry.File)) {
        const ABResFile* local = persistentABRes ? persistentABRes->Find(entry.File) : nullptr;
        const char* why = unfinished                ? "header 0"
                          : local == nullptr        ? "new"
                          : local->MD5 != entry.MD5 ? "changed"
                                                    : "missing locally";
        plan.push_back("plan: " + entry.File + " " + std::to_string(entry.Size) + " bytes (" + why + ")");
      }
      // Without a usable local list an entry keeps the flag it was read with.
      if (!unfinished) entry.isStreaming = false;
      entry.Version = remoteListVersion;
      queue(entry);
      continue;
    }
    const ABResFile* local = persistentABRes->Find(entry.File);
    entry.Version = local->Version;
    // A kept bundle stays where it is: a package copy is never looked for in the
    // persistent folder.
    entry.isStreaming = local->isStreaming;
    if (local->Version == remoteListVersion) {
      // Obtained earlier for this same remote version.
      totalSizeVer += entry.Size;
      downSizeVer += entry.Size;
    }
  }
  storedMatches_.clear();
  if (keptStored > 0)
    CLog::Log({"Kept " + std::to_string(keptStored) + " stored files that match the remote list"});
  if (planOnly) {
    for (const std::string& line : plan) engine::EngineLog::Info(line);
    engine::EngineLog::Info("plan: " + std::to_string(needUpdateList.size()) + " files, " +
                            std::to_string(totalSizeVer - downSizeVer) +
                            " bytes to download from resource version " + std::to_string(remoteListVersion) +
                            (keptStored > 0 ? ", " + std::to_string(keptStored) + " stored files kept" : ""));
    planLogged = true;
    engine::Application::Quit();
    return;
  }
  if (needUpdateList.empty() && keptStored > 0) {
    // Nothing to fetch, but the local list does not say so yet: the scheduler saves the
    // remote list as complete and registers it.
    RunDetached(&VersionCheckMgr::updateABFile);
    return;
  }
  if (needUpdateList.empty()) {
    SetComplate(persistentABRes ? *persistentABRes : *remoteABRes);
    return;
  }
  CLog::Log({"需要更新资源数：" + std::to_string(needUpdateList.size())});
  StartUpdateAfterSpaceCheck();
}

void VersionCheckMgr::StartUpdateAfterSpaceCheck() {
  const std::uint64_t toFetch = totalSizeVer - downSizeVer;
  // Told once, before the first write, instead of failing write after write.
  std::int64_t freeBytes = -1;
  try {
    freeBytes = FileUtils::FreeSpace();
  } catch (const std::exception& e) {
    CLog::Warning({"Free space unknown: " + std::string(e.what())});
  }
  if (freeBytes >= 0 && static_cast<std::uint64_t>(freeBytes) < toFetch) {
    CLog::Error({"文件保存失败！！！！" + AppSetting::ABFiles + "\n" + std::to_string(toFetch) +
                 " bytes to fetch, " + std::to_string(freeBytes) + " free"});
    if (checkUI)
      checkUI->Confirm([this] { StartUpdateAfterSpaceCheck(); }, nullptr,
                       VerCheckLang::Version_Update_SaveError(), VerCheckLang::ErrorTitle(), true);
    return;
  }
  if (engine::Application::internetReachability() ==
      engine::NetworkReachability::ReachableViaCarrierDataNetwork) {
    CLog::Log({"是数据流量"});
    if (checkUI)
      checkUI->Confirm(
          [this] { RunDetached(&VersionCheckMgr::updateABFile); }, [] { Utils::ApplicationQuit(); },
          engine::Format(VerCheckLang::Version_Update_Confirm_Content(), {getSizeString(toFetch)}),
          VerCheckLang::Version_Update_Confirm_Title(), false);
    return;
  }
  RunDetached(&VersionCheckMgr::updateABFile);
}

void VersionCheckMgr::SetComplate(ABResInfo& abRes) {
  ResVersion = abRes.Version;
  for (const ABResFile& entry : abRes.Files()) {
    if (entry.File == AppSetting::ConfigName) IsUseStreamingConfig = entry.isStreaming;
    if (!entry.isStreaming) StoredBundles::Remember(entry.File, entry.MD5);
    // A second registration of a name (a retried check) replaces the first.
    AssetBundleManager::assetBundleURL[entry.File] =
        (entry.isStreaming ? AppSetting::StreamingAssetsURL() : AppSetting::PersistentDataURL()) +
        engine::UrlPath::Encode(entry.File);
  }
  // Every listed file is in place: a part left by an interrupted download is of no use now.
  UpdateLeftovers::SweepParts(AppSetting::PersistentDataPath(), abRes);
  remoteABRes.reset();
  streamingABRes.reset();
  persistentABRes.reset();
  isUpdateCheckComplete = true;
  progress_.complete = true;
  progress_.resVersion = ResVersion;
  if (onUpdateProgress) onUpdateProgress(progress_);
}

void VersionCheckMgr::saveABFileInfo(bool isAllUpdate) {
  // Through a temporary file renamed over the list: a kill never leaves half a list.
  engine::FileIO::WriteAtomic(AppSetting::PersistentDataPath() + AppSetting::ABFiles,
                              remoteABRes->ToText(isAllUpdate ? remoteABRes->Version : 0));
}

}  // namespace quarle
