#include "update/ab_down_load.h"

#include "engine/jobs/atomic_write_job.h"
#include "engine/jobs/md5_job.h"
#include "engine/text/composite_format.h"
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
  const std::string url = self->rootURL + file.File;
  auto request = engine::WebRequest::Get(url);
  self->request = request;
  request->Send();
  co_await *request;

  if (const std::string error = TransportError(*request); !error.empty()) {
    CLog::Error({"DownLoad Error:" + url + "  " + error});
    ++self->downErrorNum;
    co_await RetryAfter(self, file, kRetryDelay);
    if (self->downErrorNum > kTransportErrorsBeforeMessage) {
      self->downErrorNum = 0;
      ShowError(engine::Format(VerCheckLang::Version_Update_Error(), {file.File}));
    }
    co_return;
  }

  // The whole body is in memory and hashed in one pass before anything is written; the hash
  // and the write run on the player's workers and the attempt goes on a frame after each.
  // The request keeps the body (the jobs hold it through `body`), and it stays the slot's
  // request, so the slot is busy until the file is in place.
  const engine::WorkerJob::Bytes body(request, &request->data());
  auto hashing = engine::Md5Job::Start(body);
  co_await *hashing;
  const std::string digest = hashing->hex();
  if (digest == file.MD5) {
    try {
      // The list was checked when it was read; checking again here keeps a list built in
      // memory from ever writing outside the persistent folder.
      ABResInfo::CheckFilePath(file.File);
      auto storing = engine::AtomicWriteJob::Start(AppSetting::PersistentDataPath() + file.File, body);
      co_await *storing;
      storing->ThrowIfFailed();
      self->isDownload = true;
      co_return;
    } catch (const std::exception& e) {
      CLog::Error({"文件保存失败！！！！" + file.File + "\n" + e.what()});
      // Told every time: a full storage does not heal by retrying alone.
      ++self->saveErrorNum;
      self->saveErrorNum = 0;
      ShowError(VerCheckLang::Version_Update_SaveError());
    }
    co_await RetryAfter(self, file, kSaveRetryDelay);
    co_return;
  }

  ++self->downErrorNum;
  if (self->downErrorNum > kMismatchesBeforeMessage) {
    self->downErrorNum = 0;
    ShowError(engine::Format(VerCheckLang::Version_Update_MD5Error(), {file.File}));
  }
  CLog::Error({"文件MD5值错误 配置MD5:" + file.MD5 + "  实际下载MD5:" + digest});
  co_await RetryAfter(self, file, kRetryDelay);
}

}  // namespace quarle
