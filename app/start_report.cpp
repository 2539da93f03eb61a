/*
 * Sums up at the end of a run how far the start came, from state that the start itself leaves
 * behind: Main::I, the version check's dialog and the last update progress. WatchUpdateProgress
 * has to run before the download, or WhereItStands can name only the stage. ReportStart tests for
 * failures before it asks whether the start completed.
 */
#include "app/start_report.h"

#include <functional>
#include <utility>

#include "shell/main/main.h"
#include "shell/mgr.h"
#include "update/version_check_ui.h"

namespace quarle::app {
namespace {

std::optional<VersionCheckMgr::UpdateProgress>& LastProgress() {
  static std::optional<VersionCheckMgr::UpdateProgress> last;
  return last;
}

// Where an unfinished start waits: on the version check's dialog, in the download, or in
// its stage.
std::string WhereItStands(const Main& main) {
  const VersionCheckUI* ui = Mgr::VersionCheck != nullptr ? Mgr::VersionCheck->checkUI.Get() : nullptr;
  // A showing dialog takes precedence over any noted download progress.
  if (ui != nullptr && ui->IsConfirmShowing()) {
    const std::string content = ui->txtConfirmContent ? ui->txtConfirmContent->text() : std::string();
    return "waiting on the dialog \"" + content + "\"";
  }
  const auto& progress = LastProgress();
  // Progress stays noted after the download, so it counts only during this stage and while
  // incomplete.
  if (main.startStage == "the version check" && progress && !progress->complete)
    return "downloading " + std::to_string(progress->filesDone) + " of " + std::to_string(progress->filesTotal) +
           " files";
  return "in " + (main.startStage.empty() ? std::string("the start-up component's first frame") : main.startStage);
}

}  // namespace

void WatchUpdateProgress() {
  LastProgress().reset();
  // The capture takes over the callback installed earlier, and the new one calls it after noting
  // the progress; a callback assigned later without such chaining would cut this one off.
  VersionCheckMgr::onUpdateProgress = [shown = std::move(VersionCheckMgr::onUpdateProgress)](
                                          const VersionCheckMgr::UpdateProgress& p) {
    LastProgress() = p;
    if (shown) shown(p);
  };
}

StartReport ReportStart(int screenshotsNotSaved) {
  const Main* main = Main::I;
  if (main == nullptr)
    return {kStatusFailed, "quarle play: the start failed: the first scene has no start-up component (Main)"};
  if (main->startError) {
    const std::string where = main->startStage.empty() ? "the creation step" : main->startStage;
    return {kStatusFailed, "quarle play: the start failed in " + where + ": " + *main->startError};
  }
  // This outranks an unfinished start: with 2 pictures missing, the status is 1, not 3.
  if (screenshotsNotSaved > 0)
    return {kStatusFailed, "quarle play: " + std::to_string(screenshotsNotSaved) +
                               (screenshotsNotSaved == 1 ? " screenshot" : " screenshots") + " not saved"};
  if (!main->isStart)
    return {kStatusNotStarted, "quarle play: the start did not complete: " + WhereItStands(*main)};
  // The defaults mean success: kStatusStarted and an empty line.
  return {};
}

}  // namespace quarle::app
