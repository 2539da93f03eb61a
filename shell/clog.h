#pragma once
// The framework's logger. Log and Warning are switched by `isShowLog` (production channels
// turn it off); Error and Sys always write.

#include <optional>
#include <string>
#include <vector>

#include "shell/log_item.h"
#include "shell/shared_field.h"

namespace quarle {

class CLog {
 public:
  using Items = std::vector<LogItem>;

  static void Log(const Items& msg);
  static void Warning(const Items& msg);
  static void Error(const Items& msg);
  static void Sys(const Items& msg);
  static void LogStackTrace(const std::string& msg);
  static void ErrorStackTrace(const std::string& msg);

  static bool IsDebug() { return isShowLog; }
  static void SetIsShowLog(bool isShow) { isShowLog = isShow; }
  // "[<local time>]: " + optional title + the items' texts joined by ", ", an absent item
  // as "null".
  static std::string ObjectsToString(const Items& logs, const std::optional<std::string>& sTitle);

  // The hot-fix code's CLog.isShowLog too, once a hot-fix domain is bound (SharedField).
  static inline SharedField<bool> isShowLog{true};
};

}  // namespace quarle
