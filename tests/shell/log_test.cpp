/*
 * Checks the line format and the filtering of two static loggers, CLog and Log, by reading back
 * what reaches the engine log. The fixture's LogCapture collects the lines of one test. The level
 * of Log and the switch of CLog are static state, so the fixture turns both fully on again after
 * each test.
 */
#include "shell/log.h"

#include <gtest/gtest.h>

#include <regex>

#include "engine/log/engine_log.h"
#include "shell/clog.h"

namespace quarle {
namespace {

using engine::LogCapture;
using engine::LogType;

// Text appended to this is read as a regular expression too.
const std::string kStamp = R"(\[\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3}\]: )";

class LogTest : public ::testing::Test {
 protected:
  void TearDown() override {
    Log::SetLevel(Log::Level::ALL);
    CLog::SetIsShowLog(true);
  }
  LogCapture log;
};

TEST_F(LogTest, ItemsAreJoinedBehindTheTimeStampWithEachLoggersSeparatorAndNullText) {
  CLog::Log({1, nullptr, "a"});
  Log::Debug({1, nullptr, "a"});
  const auto lines = log.Lines(LogType::Info);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_TRUE(std::regex_match(lines[0], std::regex(kStamp + "1, null, a"))) << lines[0];
  EXPECT_TRUE(std::regex_match(lines[1], std::regex(kStamp + R"(1    <NULL>    a)"))) << lines[1];
  // The second argument goes between the stamp and the first item, with no separator behind it.
  EXPECT_TRUE(std::regex_match(CLog::ObjectsToString({true, "x"}, "T:"), std::regex(kStamp + "T:True, x")));
}

TEST_F(LogTest, LevelsDecideWhichLinesTheUtilityLoggerWrites) {
  struct Row {
    Log::Level level;
    int debug, warn, error;
  };
  for (const Row& row : std::vector<Row>{{Log::Level::ALL, 1, 1, 1},
                                         {Log::Level::DEBUG, 1, 1, 1},
                                         {Log::Level::WARN, 0, 1, 1},
                                         {Log::Level::ERROR, 0, 0, 1},
                                         {Log::Level::OFF, 0, 0, 0}}) {
    // Without this the second row would also count the first row's lines: 2 debug lines instead of
    // 1.
    log.Clear();
    Log::SetLevel(row.level);
    Log::Debug({"d"});
    Log::Warn({"w"});
    Log::Error({"e"});
    EXPECT_EQ(log.Lines(LogType::Info).size(), static_cast<std::size_t>(row.debug))
        << static_cast<int>(row.level);
    EXPECT_EQ(log.Lines(LogType::Warning).size(), static_cast<std::size_t>(row.warn));
    EXPECT_EQ(log.Lines(LogType::Error).size(), static_cast<std::size_t>(row.error));
  }
}

TEST_F(LogTest, SwitchingTheFrameworkLoggerOffKeepsOnlyErrorsAndSystemLines) {
  CLog::SetIsShowLog(false);
  EXPECT_FALSE(CLog::IsDebug());
  CLog::Log({"log"});
  CLog::Warning({"warning"});
  CLog::LogStackTrace("trace");
  CLog::ErrorStackTrace("error trace");
  CLog::Error({"error"});
  CLog::Sys({"sys"});
  // Of the six calls only two get through, so ErrorStackTrace and Error cannot both have written.
  ASSERT_EQ(log.Entries().size(), 2u);
  EXPECT_EQ(log.Entries()[0].type, LogType::Error);
  EXPECT_TRUE(std::regex_match(log.Entries()[1].text,
                               std::regex("<color=#FF8000>\\[SYS:\\]" + kStamp + "sys</color>")))
      << log.Entries()[1].text;
  CLog::SetIsShowLog(true);
  CLog::LogStackTrace("at A\nat B");
  CLog::ErrorStackTrace("boom");
  // The capture was not cleared, so these entries follow the earlier two, at index 2 and 3.
  EXPECT_EQ(log.Entries()[2].text, "at A\nat B") << "stack traces are written unchanged";
  EXPECT_EQ(log.Entries()[3].type, LogType::Error);
}

}  // namespace
}  // namespace quarle
