#pragma once
// The maker's small levelled logger: items joined by four spaces behind a time stamp.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "shell/log_item.h"
#include "shell/shared_field.h"

namespace quarle {

class Log {
 public:
  enum class Level : std::int32_t { ALL = 0, DEBUG = 1, WARN = 2, ERROR = 3, OFF = 4 };
  using Items = std::vector<LogItem>;

  static void SetLevel(Level level) { _level = level; }
  static Level GetLevel() { return _level; }
  static void Debug(const Items& messages);
  static void Warn(const Items& messages);
  static void Error(const Items& messages);
  // "[<local time yyyy-MM-dd HH:mm:ss.fff>]: " + the items' texts joined by four spaces,
  // an absent item as "<NULL>".
  static std::string MessagesToString(const Items& messages);

  // The hot-fix code's Log._level too, once a hot-fix domain is bound (SharedField).
  static inline SharedField<Level> _level{Level::ALL};
};

// "[{0:yyyy-MM-dd HH:mm:ss.fff}]: {1}" with the local time now: the line form of both loggers.
std::string TimeStampedLine(const std::string& text);

}  // namespace quarle
