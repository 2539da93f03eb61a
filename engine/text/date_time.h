#pragma once
// A local date and time with 100-nanosecond resolution, written with the managed runtime's
// date patterns in the invariant culture: "yyyy-MM-dd HH:mm:ss.fff" for log lines, and the
// other custom and one-letter standard patterns for texts.

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace quarle::engine {

class DateTime {
 public:
  static constexpr std::int32_t kTicksPerSecond = 10'000'000;  // 100 ns each

  // Years 1..9999; out-of-range fields throw std::out_of_range. The offset from UTC is the
  // local zone's at that date.
  DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int millisecond = 0);
  // The local time now, as precise as the system clock (at most 100 ns).
  static DateTime Now();
  static DateTime FromLocal(std::chrono::system_clock::time_point time);

  int Year() const { return year_; }
  int Month() const { return month_; }
  int Day() const { return day_; }
  int Hour() const { return hour_; }
  int Minute() const { return minute_; }
  int Second() const { return second_; }
  int Millisecond() const { return fraction_ / 10'000; }
  // The part of the second in 100-ns ticks, 0..9999999.
  std::int32_t FractionTicks() const { return fraction_; }
  // 0 = Sunday .. 6 = Saturday.
  int DayOfWeek() const;
  int UtcOffsetMinutes() const { return offsetMinutes_; }

  // "MM/dd/yyyy HH:mm:ss", the invariant culture's default.
  std::string ToString() const;
  // A custom pattern (yyyy MM dd HH hh mm ss fff FFF tt ddd MMMM zzz, quotes, backslash, %) or
  // a one-letter standard pattern (d D f F g G m M s t T y Y). Patterns that name another
  // zone (r R u U o O K) and malformed ones throw std::invalid_argument.
  std::string ToString(std::string_view format) const;

  bool operator==(const DateTime&) const = default;

 private:
  DateTime() = default;

  int year_ = 1;
  int month_ = 1;
  int day_ = 1;
  int hour_ = 0;
  int minute_ = 0;
  int second_ = 0;
  std::int32_t fraction_ = 0;
  int offsetMinutes_ = 0;
};

}  // namespace quarle::engine
