#include "shell/main_thread_mgr.h"

#include <exception>

#include "shell/clog.h"

namespace quarle {

void MainThreadMgr::Execute() {
  if (delegates.empty()) return;
  // The count is read again before each action: actions queued meanwhile run this frame.
  for (std::size_t i = 0; i < delegates.size(); ++i) {
    // Move the action out first: running it may append to the list and move its storage.
    std::function<void()> action = std::move(delegates[i]);
    try {
      if (action) action();
    } catch (const std::exception& e) {
      CLog::Error({"MainThreadMgr action failed:", e.what()});
    }
  }
  delegates.clear();
}

}  // namespace quarle
