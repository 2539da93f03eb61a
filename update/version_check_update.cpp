// The download scheduler: up to five verified slots, at most one new download per frame, the
// progress and speed read-out, and the persistent list saved while files arrive.

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/text/composite_format.h"
#include "shell/app_setting.h"
#include "shell/clog.h"
#include "tasks/c_task_extension.h"
#include "tasks/waits.h"
#include "update/ab_down_load.h"
#include "update/frame_stopwatch.h"
#include "update/ver_check_lang.h"
#include "update/version_check_mgr.h"

namespace quarle {
CTask<void> VersionCheckMgr::updateABFile() {
  CLog::Log({"开始热更"});
  const auto fraction = [this](std::uint64_t done) {
    return totalSizeVer == 0 ? 1.0f : static_cast<float>(done) / static_cast<float>(totalSizeVer);
  };
  SetTitle(engine::Format(VerCheckLang::Version_Update(),
                          {getSizeString(downSizeVer), getSizeString(totalSizeVer), "0K"}));
  SetValue(fraction(downSizeVer), true);

  std::vector<std::shared_ptr<ABDownLoad>> slots;
  const std::size_t slotCount = std::min<std::size_t>(kMaxSlots, needUpdateList.size());
  for (std::size_t i = 0; i < slotCount; ++i) slots.push_back(ABDownLoad::Create(*remoteVersion.ResURL));
  std::uint64_t completedBytes = 0;
  double secondCounter = 0;
  std::uint64_t bytesAtSecondMark = 0;
  std::uint64_t speed = 0;
  bool firstSecond = true;
  int saveTicks = 0;
  int newFilesSinceSave = 0;
  const std::size_t filesTotal = needUpdateList.size();
  std::size_t storedFiles = 0;
  FrameStopwatch stopwatch;

  for (;;) {
    std::uint64_t inFlightBytes = 0;
    // From the last slot to the first; a free slot takes the next file and the pass goes on
    // a frame later, so at most one download starts per frame.
    for (std::size_t i = slots.size(); i-- > 0;) {
      ABDownLoad& slot = *slots[i];
      if (!slot.IsCanDownload()) {
        inFlightBytes += slot.ByteDownloaded();
        continue;
      }
      if (slot.IsDownload()) {
        ++newFilesSinceSave;
        ++storedFiles;
      }
      completedBytes += slot.ByteDownloaded();
      if (needUpdateList.empty()) {
        slots.erase(slots.begin() + static_cast<std::ptrdiff_t>(i));
        break;
      }
      ABResFile next = std::move(needUpdateList.front());
      needUpdateList.pop_front();
      CTaskExtension::Run(slot.DownloadAsync(std::move(next), false));
      co_await RoutineBase::WaitForNextFrame();
    }

    secondCounter += stopwatch.Restart();
    const std::uint64_t done = completedBytes + inFlightBytes + downSizeVer;
    if (firstSecond) speed = done;
    if (secondCounter > 1000) {
      // The remainder carries over into the next second.
      secondCounter -= 1000;
      speed = done > bytesAtSecondMark ? done - bytesAtSecondMark : 0;
      bytesAtSecondMark = done;
      firstSecond = false;
      // About every two seconds while files are still arriving.
      if (++saveTicks > 1 && newFilesSinceSave > 0 && !slots.empty()) {
        SaveListNow(false);
        saveTicks = 0;
        newFilesSinceSave = 0;
      }
    }
    SetInfo(engine::Format(VerCheckLang::Version_Update(),
                           {getSizeString(done), getSizeString(totalSizeVer), getSizeString(speed)}),
            fraction(done));
    progress_ = UpdateProgress{done, totalSizeVer, speed, storedFiles, filesTotal};
    if (onUpdateProgress) onUpdateProgress(progress_);
    co_await RoutineBase::WaitForNextFrame();

    if (slots.empty()) break;
  }

  // The complete list: retried until it is stored, since the next start trusts it.
  while (!SaveListNow(true)) co_await RoutineBase::WaitForSeconds(ABDownLoad::kSaveRetryDelay);
  SetInfo(VerCheckLang::Version_Update_Complate(), 1.0f);
  co_await RoutineBase::WaitForSeconds(0.5f);
  SetComplate(*remoteABRes);
  CLog::Log({"热更完成"});
}

bool VersionCheckMgr::SaveListNow(bool isAllUpdate) {
  try {
    saveABFileInfo(isAllUpdate);
    return true;
  } catch (const std::exception& e) {
    CLog::Error({"文件保存失败！！！！" + AppSetting::ABFiles + "\n" + e.what()});
    if (isAllUpdate) ShowError(VerCheckLang::Version_Update_SaveError());
    return false;
  }
}

}  // namespace quarle
