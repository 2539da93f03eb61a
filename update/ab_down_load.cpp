#include "update/ab_down_load.h"

#include "engine/jobs/part_file_job.h"
#include "engine/text/composite_format.h"
#include "engine/text/url_path.h"
#include "shell/app_setting.h"
#include "shell/clog.h"
#include "shell/mgr.h"
#include "tasks/c_task_extension.h"
#include "tasks/waits.h"
#include "update/transport_error.h"
#include "update/ver_check_lang.h"
#include "update/version_check_mgr.h"

namespace quarle {
namespace {

// Shown after this many counted failures of one file: transport errors are common on a
// phone's network, so they are told later than digest mismatches.
constexpr std::int32_t kTransportErrorsBeforeMessage = 4;
constexpr std::int32_t kMismatchesBeforeMessage = 2;

const std::vector<std::uint8_t> kNoData;

void ShowError(const std::string& text) {
  if (Mgr::VersionCheck != nullptr) Mgr::VersionCheck->ShowError(text);
}

}  // namespace

std::uint64_t ABDownLoad::ByteDownloaded() const {
  if (!request || request->downloadProgress() == 0.0f) return 0;
  return request->downloadedBytes();
}

const std::vector<std::uint8_t>& ABDownLoad::Data() const { return request ? request->data() : kNoData; }

CTask<void> ABDownLoad::DownloadAsync(ABResFile file, bool isReLoad) {
  return Attempt(shared_from_this(), std::move(file), isReLoad);
}

CTask<void> ABDownLoad::RetryAfter(std::shared_ptr<ABDownLoad> self, const ABResFile& file, float seconds) {
  co_await RoutineBase::WaitForSeconds(seconds);
  CTaskExtension::Run(self->DownloadAsync(file, true));
}

CTask<void> ABDownLoad::Attempt(std::shared_ptr<ABDownLoad> self, ABResFile file, bool isReLoad) {
  self->ABFile = file;
  self->isDownload = false;
  // A new file starts with clean counters; retries keep them.
  if (!isReLoad) {
    self->downErrorNum = 0;
    self->saveErrorNum = 0;
  }
  const std::string url = self->rootURL + engine::UrlPath::Encode(file.File);
  auto request = engine::WebRequest::Get(url);
  self->request = request;
  const std::string target = AppSetting::PersistentDataPath() + file.File;

  std::string storageError;
  try {
    // The list was checked when it was read; checking again here keeps a list built in
    // memory from ever writing outside the persistent folder.
    ABResInfo::CheckFilePath(file.File);
  } catch (const std::exception& e) {
    storageError = e.what();
  }
  if (storageError.empty()) {
    // The body goes to "<target>.part" as it arrives; what an earlier attempt (or a killed
    // start) left there for this digest is continued, not fetched again. A host that sends
    // more than the list says is not sending this file.
    engine::BodyFile part;
    part.path = engine::BodyFile::PartOf(target);
    part.key = file.MD5;
    part.limit = file.Size;
    request->SetBodyFile(std::move(part));
    request->SetMaxBodyBytes(file.Size);
    request->Send();
    co_await *request;
    storageError = request->fileError();
  }
  if (!storageError.empty()) {
    co_await SaveFailed(self, file, storageError);
    co_return;
  }

  if (const std::string error = TransportError(*request); !error.empty()) {
    // The part keeps what arrived; the next attempt asks for the rest.
    CLog::Error({"DownLoad Error:" + url + "  " + error});
    ++self->downErrorNum;
    co_await RetryAfter(self, file, kRetryDelay);
    if (self->downErrorNum > kTransportErrorsBeforeMessage) {
      self->downErrorNum = 0;
      ShowError(engine::Format(VerCheckLang::Version_Update_Error(), {file.File}));
    }
    co_return;
  }

  // The part's digest is taken on a worker and, when it matches, the part is flushed and
  // renamed over the target there; the attempt goes on a frame later, and the slot stays busy
  // until the file is in place.
  std::string digest;
  try {
    auto storing = request->bodyInFile()
                       ? engine::PartFileJob::Promote(target, file.MD5)
                       : engine::PartFileJob::Promote(target, file.MD5, {request, &request->data()});
    co_await *storing;
    storing->ThrowIfFailed();
    digest = storing->digest();
  } catch (const std::exception& e) {
    storageError = e.what();
  }
  if (!storageError.empty()) {
    co_await SaveFailed(self, file, storageError);
    co_return;
  }
  if (digest == file.MD5) {
    self->isDownload = true;
    co_return;
  }

  // Whatever the part held is not this file; it is gone, and the next attempt starts whole.
  ++self->downErrorNum;
  if (self->downErrorNum > kMismatchesBeforeMessage) {
    self->downErrorNum = 0;
    ShowError(engine::Format(VerCheckLang::Version_Update_MD5Error(), {file.File}));
  }
  CLog::Error({"文件MD5值错误 配置MD5:" + file.MD5 + "  实际下载MD5:" + digest});
  co_await RetryAfter(self, file, kRetryDelay);
}

CTask<void> ABDownLoad::SaveFailed(std::shared_ptr<ABDownLoad> self, const ABResFile& file,
                                   const std::string& error) {
  CLog::Error({"文件保存失败！！！！" + file.File + "\n" + error});
  // Told every time: a full storage does not heal by retrying alone.
  ++self->saveErrorNum;
  self->saveErrorNum = 0;
  ShowError(VerCheckLang::Version_Update_SaveError());
  co_await RetryAfter(self, file, kSaveRetryDelay);
}

}  // namespace quarle
