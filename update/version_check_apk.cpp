// The package update: the server's list of platforms, the download of a new application
// package into the persistent data folder and its hand-over to the installer.

#include <filesystem>
#include <utility>

#include "assets/bundle_names.h"
#include "engine/android/android_java_class.h"
#include "engine/core/application.h"
#include "engine/jobs/part_file_job.h"
#include "engine/log/engine_log.h"
#include "engine/net/web_request.h"
#include "engine/text/composite_format.h"
#include "shell/app_setting.h"
#include "shell/clog.h"
#include "update/reply_bounds.h"
#include "update/transport_error.h"
#include "update/ver_check_lang.h"
#include "update/version_check_mgr.h"

namespace quarle {
namespace {

constexpr const char* kInstallerClass = "example.administrator.myapplication.MainActivity";

bool IsHttps(const std::string& url) { return url.rfind("https://", 0) == 0; }

}  // namespace

CTask<bool> VersionCheckMgr::CheckRemoteUpdate() {
  const std::string requestUrl = GetVersionUrl();
  auto request = engine::WebRequest::Get(requestUrl);
  request->SetMaxBodyBytes(kMaxReplyBytes);
  request->Send();
  co_await *request;
  const std::string text = request->text();
  if (!TransportError(*request).empty() || text == VersionInfo::kErrorReply) co_return false;
  std::vector<VersionInfo> list;
  try {
    list = VersionInfo::ListFromJson(text);
  } catch (const std::exception& e) {
    CLog::Error({"Version list refused: " + std::string(e.what())});
    co_return false;
  }
  const std::string platform = BundleNames::ToLower(AppSetting::PlatformName());
  for (const VersionInfo& entry : list)
    if (entry.Platform && BundleNames::ToLower(*entry.Platform) == platform)
      co_return entry.ResVersion > ResVersion;
  co_return false;
}

void VersionCheckMgr::DownloadApk(std::string packageUrl, std::string path) {
  url = std::move(packageUrl);
  installPath = std::move(path);
  // An old package never survives a new download, even one that fails.
  std::error_code ec;
  std::filesystem::remove(installPath, ec);
  // Nor does one still being stored from the last download: it goes once it lands.
  if (apkWrite_) apkWriteSuperseded_ = true;
  apkRequest_.reset();
  // What goes to the installer must arrive authenticated, as the lists that vouch for the
  // bundles do: no plain http, no file:// on a production channel.
  if (AppSetting::channel && AppSetting::channel->isProduction() && !IsHttps(url)) {
    FailApkDownload("a production channel downloads its package over https only");
    return;
  }
  // Sent at the next step, once a package still being stored has landed, so the two never
  // share the part.
  apkRequest_ = engine::WebRequest::Get(url);
  apkTotal_ = 0;
  apkLast_ = 0;
  apkCounter_ = 0;
  apkWatch_ = FrameStopwatch();
}

void VersionCheckMgr::Update() {
  if (apkWrite_) {
    // The next download waits for the package being stored, so that it never lands after a
    // newer one.
    if (!apkWrite_->isDone()) return;
    FinishApkWrite();
  }
  if (apkRequest_) StepApkDownload();
}

void VersionCheckMgr::SendApkRequest() {
  // The body goes to "quarle.apk.part"; a part of the same URL that a dropped connection or a
  // kill left is continued with a Range request.
  engine::BodyFile part;
  part.path = engine::BodyFile::PartOf(installPath);
  part.key = url;
  apkRequest_->SetBodyFile(std::move(part));
  apkRequest_->Send();
  if (const std::string error = TransportError(*apkRequest_); !error.empty())
    ShowError(engine::Format(VerCheckLang::Version_Update_Error(), {error}));
}

void VersionCheckMgr::StepApkDownload() {
  if (!apkRequest_->isSent()) SendApkRequest();
  engine::WebRequest& request = *apkRequest_;
  if (!request.isDone()) {
    if (checkUI && checkUI->downloadSlider) checkUI->downloadSlider->SetValue(request.downloadProgress());
    apkCounter_ += apkWatch_.Restart();
    if (apkCounter_ > 1000) {
      apkTotal_ = static_cast<std::uint64_t>(std::max<std::int64_t>(request.expectedLength(), 0));
      apkCounter_ -= 1000;
      const std::uint64_t received = request.downloadedBytes();
      SetTitle(engine::Format(VerCheckLang::Version_Update_Download(),
                              {getSizeString(received), getSizeString(apkTotal_),
                               getSizeString(received > apkLast_ ? received - apkLast_ : 0)}));
      apkLast_ = received;
    }
    return;
  }
  auto finished = std::move(apkRequest_);
  // The bytes the part holds, a resumed start counted; the length the whole package has, as
  // the host stated it (for a resumed request, the rest plus what the part held).
  const std::uint64_t received = finished->downloadedBytes();
  const std::int64_t stated = finished->expectedLength();
  // A package that arrives within the first second has had no length read yet.
  if (apkTotal_ == 0 && stated > 0) apkTotal_ = static_cast<std::uint64_t>(stated);
  engine::EngineLog::Info("11111fileLength" + std::to_string(received) + "totalLength" +
                          std::to_string(apkTotal_));
  std::string error = TransportError(*finished);
  if (error.empty() && stated < 0)
    error = "received " + std::to_string(received) + " bytes; the host stated no length";
  else if (error.empty() && received != static_cast<std::uint64_t>(stated))
    error = "received " + std::to_string(received) + " of " + std::to_string(stated) + " bytes";
  if (!error.empty()) {
    FailApkDownload(error);
    return;
  }
  // Flushed and renamed into place on a worker; the package is installed in the frame that
  // sees it in place.
  apkWrite_ = finished->bodyInFile()
                  ? engine::PartFileJob::Promote(installPath, "")
                  : engine::PartFileJob::Promote(installPath, "", {finished, &finished->data()});
}

void VersionCheckMgr::FinishApkWrite() {
  const auto write = std::move(apkWrite_);
  if (std::exchange(apkWriteSuperseded_, false)) {
    std::error_code ec;
    std::filesystem::remove(write->target(), ec);
    return;
  }
  try {
    write->ThrowIfFailed();
  } catch (const std::exception& e) {
    FailApkDownload(e.what());
    return;
  }
  if (checkUI && checkUI->downloadSlider) checkUI->downloadSlider->SetValue(1.0f);
  SetTitle(VerCheckLang::Version_Download_Complete());
  InstallApk(installPath);
}

void VersionCheckMgr::FailApkDownload(const std::string& error) {
  // Neither stored nor installed; the player can try again (a part continues from where it
  // stopped).
  CLog::Error({"DownLoad Error:" + url + "  " + error});
  if (checkUI)
    checkUI->Confirm([this, u = url, p = installPath] { DownloadApk(u, p); }, nullptr,
                     engine::Format(VerCheckLang::Version_Update_Error(), {error}),
                     VerCheckLang::ErrorTitle(), true);
}

void VersionCheckMgr::InstallApk(const std::string& apkPath) {
  const std::string absolute = std::filesystem::absolute(apkPath).lexically_normal().string();
  engine::AndroidJavaClass installer(kInstallerClass);
  installer.CallStatic<bool>("installAPK", absolute);
}

}  // namespace quarle
