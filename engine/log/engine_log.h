#pragma once
// The engine log: every line of the player and of the framework ends up here, with its
// severity, and goes to the console, an optional file and any attached sinks (tests use
// LogCapture). Main-thread only, like everything that logs.

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace quarle::engine {

enum class LogType { Info, Warning, Error };

const char* LogTypeName(LogType type);

class LogSink {
 public:
  virtual ~LogSink() = default;
  virtual void Write(LogType type, std::string_view text) = 0;
};

class EngineLog {
 public:
  static void Info(std::string_view text) { Write(LogType::Info, text); }
  static void Warning(std::string_view text) { Write(LogType::Warning, text); }
  static void Error(std::string_view text) { Write(LogType::Error, text); }
  static void Write(LogType type, std::string_view text);

  static void AddSink(LogSink* sink);
  static void RemoveSink(LogSink* sink);
  // Console output (stderr) is on by default; tests switch it off to keep their output short.
  static void SetConsole(bool enabled);
  // The least severity the console and the file show (Info, the default, shows every line);
  // sinks see every line.
  static void SetLevel(LogType least);
  // Appends every line to `path`; an empty path closes the file. Returns false when it
  // cannot be opened.
  static bool SetFile(const std::string& path);

  // A status line at the foot of the console (a download's progress). On a terminal it is
  // redrawn in place and stays below the log lines written after it; elsewhere each call
  // prints it as a plain line. Never written to the file or sinks.
  static void SetStatus(std::string_view text);
  // Leaves the last status on the console as an ordinary line and ends the status.
  static void EndStatus();
  // Whether the console is a terminal (decided once, from stderr).
  static bool ConsoleIsTerminal();
  // Rich-text colour tags (<color=#FF8000>…</color>, <color=#RRGGBBAA>) as terminal colours;
  // other text is unchanged. The console uses it on a terminal only: files and pipes keep
  // the text exactly as logged.
  static std::string ForTerminal(std::string_view text);
};

struct LogEntry {
  LogType type;
  std::string text;
};

// Collects every line written while it is alive.
class LogCapture final : public LogSink {
 public:
  LogCapture();
  ~LogCapture() override;
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  void Write(LogType type, std::string_view text) override;
  const std::vector<LogEntry>& Entries() const { return entries_; }
  // Lines of one severity, in order.
  std::vector<std::string> Lines(LogType type) const;
  // True when some line contains `fragment`.
  bool Contains(std::string_view fragment) const;
  // Number of lines that contain `fragment`.
  int Count(std::string_view fragment) const;
  void Clear() { entries_.clear(); }

 private:
  std::vector<LogEntry> entries_;
};

}  // namespace quarle::engine
