// The log's console forms: colour tags become terminal colours (files and pipes keep the text
// as logged), and a least severity hides the lines below it from the console and the file
// while sinks still see every line.

#include "engine/log/engine_log.h"

#include <gtest/gtest.h>

#include "tests/support/test_support.h"

namespace quarle::engine {
namespace {

TEST(EngineLogTest, ColourTagsBecomeTerminalColoursAndEverythingElseStaysAsLogged) {
  const struct {
    const char* text;
    const char* terminal;
  } cases[] = {
      {"plain", "plain"},
      {"<color=#FF8000>warm</color> text", "\033[38;2;255;128;0mwarm\033[0m text"},
      {"<color=#00ff0080>alpha ignored</color>", "\033[38;2;0;255;0malpha ignored\033[0m"},
      // Nested: the closing tag returns to the outer colour.
      {"<color=#FF0000>a<color=#0000FF>b</color>c</color>",
       "\033[38;2;255;0;0ma\033[38;2;0;0;255mb\033[38;2;255;0;0mc\033[0m"},
      {"<color=#FF0000>never closed", "\033[38;2;255;0;0mnever closed\033[0m"},
      {"<color=red>named</color>", "<color=red>named</color>"},
      {"</color> stray", "</color> stray"},
      {"<color=#12345", "<color=#12345"},
  };
  for (const auto& c : cases) EXPECT_EQ(EngineLog::ForTerminal(c.text), c.terminal) << c.text;
}

TEST(EngineLogTest, TheLeastSeverityFiltersTheFileButNotTheSinks) {
  testing::TempDir dir;
  const std::string file = dir.Str() + "/log.txt";
  EngineLog::SetConsole(false);
  ASSERT_TRUE(EngineLog::SetFile(file));
  LogCapture capture;
  EngineLog::SetLevel(LogType::Warning);
  EngineLog::Info("hidden <color=#FF0000>red</color>");
  EngineLog::Warning("shown <color=#FF0000>red</color>");
  EngineLog::Error("also shown");
  EngineLog::SetLevel(LogType::Info);
  EngineLog::Info("shown again");
  EngineLog::SetFile("");
  EXPECT_EQ(testing::ReadFile(file),
            "[Warning] shown <color=#FF0000>red</color>\n[Error] also shown\nshown again\n");
  EXPECT_EQ(capture.Entries().size(), 4u);
}

}  // namespace
}  // namespace quarle::engine
