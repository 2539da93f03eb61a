/*
 * Turns a list of items into one time-stamped line and writes it to the engine log. The isShowLog
 * switch gates each logging method except Error and Sys.
 */
#include "shell/clog.h"

#include "engine/log/engine_log.h"
#include "shell/log.h"

namespace quarle {

// The title is joined with no separator: title "net: " with an item "a" and an absent one gives
// "net: a, null" before the time stamp is added.
std::string CLog::ObjectsToString(const Items& logs, const std::optional<std::string>& sTitle) {
  static const std::string kNull = "null";
  std::string joined = sTitle.value_or(std::string());
  for (std::size_t i = 0; i < logs.size(); ++i) {
    if (i > 0) joined += ", ";
    joined += logs[i].Text(kNull);
  }
  return TimeStampedLine(joined);
}

void CLog::Log(const Items& msg) {
  if (isShowLog) engine::EngineLog::Info(ObjectsToString(msg, std::nullopt));
}

void CLog::Warning(const Items& msg) {
  if (isShowLog) engine::EngineLog::Warning(ObjectsToString(msg, std::nullopt));
}

void CLog::Error(const Items& msg) { engine::EngineLog::Error(ObjectsToString(msg, std::nullopt)); }

void CLog::Sys(const Items& msg) {
  engine::EngineLog::Info("<color=#FF8000>[SYS:]" + ObjectsToString(msg, std::nullopt) + "</color>");
}

void CLog::LogStackTrace(const std::string& msg) {
  if (isShowLog) engine::EngineLog::Info(msg);
}

void CLog::ErrorStackTrace(const std::string& msg) {
  // Unlike Error, this is silenced when isShowLog is off, and the text gets no time stamp.
  if (isShowLog) engine::EngineLog::Error(msg);
}

}  // namespace quarle
