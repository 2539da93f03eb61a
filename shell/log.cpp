/*
 * Turns lists of log items into one time-stamped line and hands it to the engine log when the
 * current level lets it through.
 */
#include "shell/log.h"

#include "engine/log/engine_log.h"
#include "engine/text/composite_format.h"
#include "engine/text/date_time.h"
#include "engine/text/number_format.h"

namespace quarle {

// Numbers read as the game code's own ToString() writes them.
LogItem::LogItem(float value) : text_(engine::NumberFormat::Format(value)) {}
LogItem::LogItem(double value) : text_(engine::NumberFormat::Format(value)) {}

std::string TimeStampedLine(const std::string& text) {
  // The message goes in as an argument, not as part of the pattern, so braces in it are not read
  // as placeholders.
  return engine::Format("[{0:yyyy-MM-dd HH:mm:ss.fff}]: {1}", {engine::DateTime::Now(), text});
}

std::string Log::MessagesToString(const Items& messages) {
  static const std::string kNull = "<NULL>";
  std::string joined;
  for (std::size_t i = 0; i < messages.size(); ++i) {
    if (i > 0) joined += "    ";
    joined += messages[i].Text(kNull);
  }
  return TimeStampedLine(joined);
}

void Log::Debug(const Items& messages) {
  // The level is tested before any text is built, so a muted call skips the formatting. At WARN
  // (2), Debug fails 2 < 2 while Warn passes 2 < 3; OFF mutes all three.
  if (_level < Level::WARN) engine::EngineLog::Info(MessagesToString(messages));
}

void Log::Warn(const Items& messages) {
  if (_level < Level::ERROR) engine::EngineLog::Warning(MessagesToString(messages));
}

void Log::Error(const Items& messages) {
  if (_level < Level::OFF) engine::EngineLog::Error(MessagesToString(messages));
}

}  // namespace quarle
