/*
 * Sends each log line to stderr, an optional file and the attached sinks, all held in one shared
 * state. Write filters the console and the file by severity and then passes the line to the sinks
 * unfiltered. The status line is remembered in that state so that Write can erase it and draw it
 * again below new output. LogCapture is a sink that attaches itself for its lifetime and answers
 * queries over the entries it stored.
 */
#include "engine/log/engine_log.h"

#include <unistd.h>

#include <algorithm>

namespace quarle::engine {
namespace {

struct LogState {
  bool console = true;
  LogType least = LogType::Info;
  std::FILE* file = nullptr;
  std::vector<LogSink*> sinks;
  // What the terminal shows below the last log line; empty when nothing.
  std::string status;
  ~LogState() {
    if (file != nullptr) std::fclose(file);
  }
};

// Built on first use, so logging works even from another file's static initialisation.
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
  // Relies on the enumerators being declared in rising severity: with `least` at Warning (1), Info
  // (0) is hidden and Error (2) is shown.
  const bool shown = static_cast<int>(type) >= static_cast<int>(state.least);
  if (state.console && shown) {
    // On a terminal the status line is taken away, the log line written in its place and the
    // status drawn again below it.
    const bool terminal = EngineLog::ConsoleIsTerminal();
    const bool redraw = !state.status.empty() && terminal;
    // Returns to the first column and erases to the end of the row, so no remains of a longer
    // status trail the log line.
    if (redraw) std::fputs("\r\033[K", stderr);
    if (terminal) {
      const std::string coloured = ForTerminal(text);
      std::fprintf(stderr, "%s%s\n", tag, coloured.c_str());
    } else {
      // The precision bounds the read because a string_view need not end in a null character.
      std::fprintf(stderr, "%s%.*s\n", tag, static_cast<int>(text.size()), text.data());
    }
    if (redraw) std::fputs(state.status.c_str(), stderr);
    if (redraw) std::fflush(stderr);
  }
  if (state.file != nullptr && shown) {
    std::fprintf(state.file, "%s%.*s\n", tag, static_cast<int>(text.size()), text.data());
    // Flushed after each line, so the lines already logged survive a crash of the process.
    std::fflush(state.file);
  }
  // A sink may detach itself while it is written to; walk a copy.
  const std::vector<LogSink*> sinks = state.sinks;
  for (LogSink* sink : sinks) sink->Write(type, text);
}

void EngineLog::AddSink(LogSink* sink) { State().sinks.push_back(sink); }

void EngineLog::RemoveSink(LogSink* sink) {
  auto& sinks = State().sinks;
  // Erases each occurrence, so a sink added twice is fully detached by one call; an unknown sink
  // changes nothing.
  sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());
}

void EngineLog::SetConsole(bool enabled) { State().console = enabled; }

void EngineLog::SetLevel(LogType least) { State().least = least; }

std::string EngineLog::ForTerminal(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  // The colours of the tags open: a closing tag returns to the colour of the one around it.
  std::vector<std::string> colours;
  for (std::size_t i = 0; i < text.size();) {
    if (text.compare(i, 7, "<color=") == 0) {
      const std::size_t close = text.find('>', i);
      // An unclosed tag yields an empty value, which fails the hex test, so `close + 1` is never
      // computed from npos.
      const std::string_view value =
          close == std::string_view::npos ? std::string_view() : text.substr(i + 7, close - i - 7);
      // Accepts "#RRGGBB" (7 characters) or "#RRGGBBAA" (9). Another value, such as a colour name,
      // is copied through as ordinary text.
      const bool hex = (value.size() == 7 || value.size() == 9) && value[0] == '#' &&
                       value.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string_view::npos;
      if (hex) {
        const auto byte = [&](std::size_t at) {
          return std::stoi(std::string(value.substr(at, 2)), nullptr, 16);
        };
        // For "#FF8000" the pairs at 1, 3 and 5 give 255, 128 and 0, so the sequence holds
        // "38;2;255;128;0". Alpha digits are dropped.
        colours.push_back("\033[38;2;" + std::to_string(byte(1)) + ";" + std::to_string(byte(3)) + ";" +
                          std::to_string(byte(5)) + "m");
        out += colours.back();
        i = close + 1;
        continue;
      }
    }
    // A closing tag with no colour open is left in the text as it is.
    if (!colours.empty() && text.compare(i, 8, "</color>") == 0) {
      colours.pop_back();
      out += colours.empty() ? "\033[0m" : colours.back();
      i += 8;
      continue;
    }
    out += text[i++];
  }
  // Resets after an unclosed tag, so its colour does not run into the following output.
  if (!colours.empty()) out += "\033[0m";
  return out;
}

bool EngineLog::ConsoleIsTerminal() {
  static const bool terminal = ::isatty(STDERR_FILENO) == 1;
  return terminal;
}

void EngineLog::SetStatus(std::string_view text) {
  LogState& state = State();
  if (!state.console) return;
  if (!ConsoleIsTerminal()) {
    // An empty status prints nothing here, and `status` is not stored, so EndStatus has nothing to
    // end.
    if (!text.empty()) std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
    return;
  }
  std::fputs("\r\033[K", stderr);
  state.status = std::string(text);
  std::fputs(state.status.c_str(), stderr);
  std::fflush(stderr);
}

void EngineLog::EndStatus() {
  LogState& state = State();
  if (state.status.empty()) return;
  // The status was drawn without a line break; this adds it so the next output starts on a new
  // row.
  if (state.console && ConsoleIsTerminal()) std::fputs("\n", stderr);
  state.status.clear();
}

bool EngineLog::SetFile(const std::string& path) {
  LogState& state = State();
  // The old file is closed first, so if the new path cannot be opened, file output is off rather
  // than continuing in the old file.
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

// Copies the text, since the view may not outlive the call.
void LogCapture::Write(LogType type, std::string_view text) { entries_.push_back({type, std::string(text)}); }

std::vector<std::string> LogCapture::Lines(LogType type) const {
  std::vector<std::string> lines;
  for (const auto& e : entries_)
    if (e.type == type) lines.push_back(e.text);
  return lines;
}

bool LogCapture::Contains(std::string_view fragment) const { return Count(fragment) > 0; }

int LogCapture::Count(std::string_view fragment) const {
  // Counts lines, not occurrences: a line that holds the fragment twice adds one.
  return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [&](const LogEntry& e) {
    return e.text.find(fragment) != std::string::npos;
  }));
}

}  // namespace quarle::engine
