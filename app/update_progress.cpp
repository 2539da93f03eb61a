/*
 * Turns the version check's progress reports into console status text. Install stores one callback
 * in VersionCheckMgr::onUpdateProgress; a report marked complete writes the closing result, while
 * the others pass a filter and are formatted by Line. The callback's only state is the last file
 * count shown.
 */
#include "app/update_progress.h"

#include <cstdint>
#include <string>

#include "engine/log/engine_log.h"
#include "update/version_check_mgr.h"

namespace quarle::app {
namespace {

std::string Line(const VersionCheckMgr::UpdateProgress& p) {
  return "quarle: updating resources  " + std::to_string(p.filesDone) + "/" + std::to_string(p.filesTotal) +
         " files  " + VersionCheckMgr::getSizeString(p.doneBytes) + " of " +
         VersionCheckMgr::getSizeString(p.totalBytes) + "  " +
         VersionCheckMgr::getSizeString(p.bytesPerSecond) + "/s";
}

}  // namespace

void UpdateProgressLine::Install() {
  // Off a terminal a line per stored file is enough; on one the line follows every pass.
  VersionCheckMgr::onUpdateProgress = [lastFiles =
                                           SIZE_MAX](const VersionCheckMgr::UpdateProgress& p) mutable {
    if (p.complete) {
      engine::EngineLog::EndStatus();
      const std::string version = std::to_string(p.resVersion);
      if (p.filesTotal == 0)
        engine::EngineLog::SetStatus("quarle: resources are up to date (resource version " + version +
                                     "), nothing to download");
      else
        engine::EngineLog::SetStatus("quarle: " + std::to_string(p.filesDone) + " bundles updated, " +
                                     VersionCheckMgr::getSizeString(p.totalBytes) +
                                     ", now at resource version " + version);
      engine::EngineLog::EndStatus();
      return;
    }
    // Starting at SIZE_MAX, lastFiles matches no real count, so the first report prints even with
    // 0 files done. Off a terminal, counts 0, 0, 1 give two lines: the repeated 0 is dropped.
    if (!engine::EngineLog::ConsoleIsTerminal() && p.filesDone == lastFiles) return;
    lastFiles = p.filesDone;
    engine::EngineLog::SetStatus(Line(p));
  };
}

}  // namespace quarle::app
