#pragma once
// How far a `quarle play` run brought the game's start, as its exit status and closing line:
//
//   0  the start completed (the hot-fix entry point ran) and nothing failed
//   1  something failed: the creation step or a start stage ended with an error, or a
//      screenshot was not saved ("quarle play: the start failed in the hot-fix load: ...")
//   3  the run ended before the start completed, with nothing failed; the line says where it
//      stands ("quarle play: the start did not complete: waiting on the dialog "..."",
//      "... downloading 3 of 5 files", "... in the hot-fix load")
//
// (2 is a refused command line, before any frame.)

#include <optional>
#include <string>

#include "update/version_check_mgr.h"

namespace quarle::app {

inline constexpr int kStatusStarted = 0;
inline constexpr int kStatusFailed = 1;
inline constexpr int kStatusNotStarted = 3;

struct StartReport {
  int status = kStatusStarted;
  std::string line;  // empty when the start completed and nothing failed
};

// Follows the resource update's progress for the closing line; installed beside the
// progress line.
void WatchUpdateProgress();

// The start as the start-up component (Main::I) and the version check leave it when the run
// ends; `screenshotsNotSaved` pictures asked for were not saved.
StartReport ReportStart(int screenshotsNotSaved);

}  // namespace quarle::app
