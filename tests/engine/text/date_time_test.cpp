/*
 * Checks how DateTime turns clock instants into local times, formats them and refuses impossible
 * input. Tests whose answer depends on the zone put a ScopedZone first, so that FromLocal and the
 * z patterns see a known TZ, and Utc supplies the fixed instants. The test of Now works in
 * whatever zone the process has, because its bounds go through the same conversion as the value
 * between them.
 */
#include "engine/text/date_time.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace quarle::engine {
namespace {

using namespace std::chrono;

// Sets the process's zone for one test; ctest runs every test in its own process.
class ScopedZone {
 public:
  explicit ScopedZone(const char* tz) {
    // The old value is copied before setenv, because the pointer from getenv may not stay valid
    // once the variable changes.
    const char* old = std::getenv("TZ");
    had_ = old != nullptr;
    if (had_) old_ = old;
    setenv("TZ", tz, 1);
    tzset();
  }
  ~ScopedZone() {
    if (had_) {
      setenv("TZ", old_.c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

 private:
  bool had_ = false;
  std::string old_;
};

system_clock::time_point Utc(int y, unsigned mo, unsigned d, int h, int mi, int s, nanoseconds fraction) {
  return sys_days{year{y} / month{mo} / day{d}} + hours{h} + minutes{mi} + seconds{s} + fraction;
}

TEST(DateTime, ClockTimesBecomeLocalTimesWithTheirZoneAndTruncatedFractions) {
  // POSIX offsets count westward, so the minus sign means east of UTC: 16:02:03 plus 8 h is
  // 00:02:03 on the next day.
  ScopedZone zone("CST-8");  // UTC+8, no daylight saving
  DateTime t = DateTime::FromLocal(Utc(2024, 3, 5, 16, 2, 3, nanoseconds(456'789'150)));
  EXPECT_EQ(t.ToString("yyyy-MM-dd HH:mm:ss.fff"), "2024-03-06 00:02:03.456");
  EXPECT_EQ(t.ToString("fffffff"), "4567891");  // 100-ns ticks, the 50 ns below are dropped
  EXPECT_EQ(t.Millisecond(), 456);
  EXPECT_EQ(t.ToString("z|zz|zzz"), "+8|+08|+08:00");
  EXPECT_EQ(t.ToString("ddd"), "Wed");
}

TEST(DateTime, TimesBeforeTheEpochKeepAPositiveFraction) {
  ScopedZone zone("UTC0");
  // This instant is 750 ms before the epoch. Rounding toward zero would give second 0 with a
  // fraction of -750 ms instead of 59.250.
  DateTime t = DateTime::FromLocal(Utc(1969, 12, 31, 23, 59, 59, milliseconds(250)));
  EXPECT_EQ(t.ToString("yyyy-MM-dd HH:mm:ss.fff"), "1969-12-31 23:59:59.250");
}

TEST(DateTime, NegativeAndHalfHourOffsets) {
  {
    ScopedZone zone("EST5");
    EXPECT_EQ(DateTime(2024, 1, 15, 12, 0, 0).ToString("zzz"), "-05:00");
  }
  {
    ScopedZone zone("IST-5:30");
    EXPECT_EQ(DateTime(2024, 1, 15, 12, 0, 0).ToString("zz zzz"), "+05 +05:30");
  }
}

TEST(DateTime, NowIsTheLocalClockTimeToTheMillisecond) {
  auto before = system_clock::now();
  DateTime now = DateTime::Now();
  auto after = system_clock::now();
  auto low = DateTime::FromLocal(floor<milliseconds>(before));
  auto high = DateTime::FromLocal(after);
  // The fields have fixed widths and run from year down to millisecond, so comparing the texts
  // compares the times.
  std::string text = now.ToString("yyyy-MM-dd HH:mm:ss.fff");
  EXPECT_LE(low.ToString("yyyy-MM-dd HH:mm:ss.fff"), text);
  EXPECT_LE(text, high.ToString("yyyy-MM-dd HH:mm:ss.fff"));
}

TEST(DateTime, RejectsImpossibleDatesAndUnsupportedPatterns) {
  EXPECT_THROW(DateTime(2023, 2, 29), std::out_of_range);
  EXPECT_THROW(DateTime(2024, 13, 1), std::out_of_range);
  EXPECT_THROW(DateTime(0, 1, 1), std::out_of_range);
  EXPECT_THROW(DateTime(2024, 1, 1, 24, 0, 0), std::out_of_range);
  EXPECT_THROW(DateTime(2024, 1, 1, 0, 0, 0, 1000), std::out_of_range);
  EXPECT_NO_THROW(DateTime(2000, 2, 29));
  // Patterns that convert to UTC or print a zone kind need a zone-aware type.
  DateTime t(2024, 1, 1);
  for (const char* pattern : {"r", "R", "u", "U", "o", "O", "HH K"}) {
    EXPECT_THROW(t.ToString(pattern), std::invalid_argument) << pattern;
  }
}

}  // namespace
}  // namespace quarle::engine
