#include "shell/log.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <ctime>

#include "engine/log/engine_log.h"

namespace quarle {

LogItem::LogItem(float value) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, value);
  text_ = std::string(buf, r.ptr);
}

LogItem::LogItem(double value) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, value);
  text_ = std::string(buf, r.ptr);
}

std::string TimeStampedLine(const std::string& text) {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t t = system_clock::to_time_t(now);
  const int ms = static_cast<int>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
  std::tm local{};
  localtime_r(&t, &local);
  char stamp[64];
  std::snprintf(stamp, sizeof stamp, "[%04d-%02d-%02d %02d:%02d:%02d.%03d]: ", local.tm_year + 1900,
                local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, ms);
  return stamp + text;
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
  if (_level < Level::WARN) engine::EngineLog::Info(MessagesToString(messages));
}

void Log::Warn(const Items& messages) {
  if (_level < Level::ERROR) engine::EngineLog::Warning(MessagesToString(messages));
}

void Log::Error(const Items& messages) {
  if (_level < Level::OFF) engine::EngineLog::Error(MessagesToString(messages));
}

}  // namespace quarle
