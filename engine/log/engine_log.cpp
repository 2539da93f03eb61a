#include "engine/log/engine_log.h"

#include <algorithm>

namespace quarle::engine {
namespace {

struct LogState {
  bool console = true;
  std::FILE* file = nullptr;
  std::vector<LogSink*> sinks;
  ~LogState() {
    if (file != nullptr) std::fclose(file);
  }
};

LogState& State() {
  static LogState state;
  return state;
}

}  // namespace

const char* LogTypeName(LogType type) {
  switch (type) {
    case LogType::Info:
      return "Info";
    case LogType::Warning:
      return "Warning";
    case LogType::Error:
      return "Error";
  }
  return "?";
}

void EngineLog::Write(LogType type, std::string_view text) {
  LogState& state = State();
  const char* tag = type == LogType::Info ? "" : type == LogType::Warning ? "[Warning] " : "[Error] ";
  if (state.console) {
    std::fprintf(stderr, "%s%.*s\n", tag, static_cast<int>(text.size()), text.data());
  }
  if (state.file != nullptr) {
    std::fprintf(state.file, "%s%.*s\n", tag, static_cast<int>(text.size()), text.data());
    std::fflush(state.file);
  }
  // A sink may detach itself while it is written to; walk a copy.
  const std::vector<LogSink*> sinks = state.sinks;
  for (LogSink* sink : sinks) sink->Write(type, text);
}

void EngineLog::AddSink(LogSink* sink) { State().sinks.push_back(sink); }

void EngineLog::RemoveSink(LogSink* sink) {
  auto& sinks = State().sinks;
  sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());
}

void EngineLog::SetConsole(bool enabled) { State().console = enabled; }

bool EngineLog::SetFile(const std::string& path) {
  LogState& state = State();
  if (state.file != nullptr) {
    std::fclose(state.file);
    state.file = nullptr;
  }
  if (path.empty()) return true;
  state.file = std::fopen(path.c_str(), "a");
  return state.file != nullptr;
}

LogCapture::LogCapture() { EngineLog::AddSink(this); }
LogCapture::~LogCapture() { EngineLog::RemoveSink(this); }

void LogCapture::Write(LogType type, std::string_view text) { entries_.push_back({type, std::string(text)}); }

std::vector<std::string> LogCapture::Lines(LogType type) const {
  std::vector<std::string> lines;
  for (const auto& e : entries_)
    if (e.type == type) lines.push_back(e.text);
  return lines;
}

bool LogCapture::Contains(std::string_view fragment) const { return Count(fragment) > 0; }

int LogCapture::Count(std::string_view fragment) const {
  return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [&](const LogEntry& e) {
    return e.text.find(fragment) != std::string::npos;
  }));
}

}  // namespace quarle::engine
