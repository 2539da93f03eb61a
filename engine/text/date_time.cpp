/*
 * Builds local times from checked calendar fields or from a system clock reading, and writes them
 * through a small pattern interpreter. Both ways in fill the same fields, with the part below a
 * second in 100-ns ticks and the UTC offset in minutes. ToString first swaps a one-letter format
 * for its full pattern, then walks the pattern in runs of equal characters, where the letter picks
 * the field and the run's length its form.
 */
#include "engine/text/date_time.h"

#include <algorithm>
#include <ctime>
#include <stdexcept>

namespace quarle::engine {
namespace {

// Indexed by DayOfWeek(), hence Sunday first. Short names are the first three letters of these.
const char* const kDayNames[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                 "Thursday", "Friday", "Saturday"};
const char* const kMonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};

// Centuries are leap years only when divisible by 400: 2000 is one, 1900 is not.
bool IsLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// `month` indexes the table, so it must already be known to lie in 1..12.
int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeap(year) ? 29 : kDays[month - 1];
}

void Require(bool ok, const char* what) {
  if (!ok) throw std::out_of_range(std::string("DateTime: ") + what + " is out of range");
}

// `width` is a minimum and leaves out the sign: 7 at width 2 gives "07", -5 gives "-05", and 123
// stays "123".
std::string Padded(long value, int width) {
  std::string text = std::to_string(value < 0 ? -value : value);
  if (static_cast<int>(text.size()) < width)
    text.insert(0, static_cast<std::size_t>(width) - text.size(), '0');
  return value < 0 ? text.insert(0, 1, '-') : text;
}

[[noreturn]] void BadFormat(std::string_view format, const std::string& why) {
  throw std::invalid_argument("date format \"" + std::string(format) + "\": " + why);
}

// The pattern that a one-letter standard format stands for in the invariant culture.
std::string_view StandardPattern(char letter, std::string_view format) {
  // Each result is longer than one character and is read as a custom pattern, so it is not looked
  // up here again.
  switch (letter) {
    case 'd':
      return "MM/dd/yyyy";
    case 'D':
      return "dddd, dd MMMM yyyy";
    case 'f':
      return "dddd, dd MMMM yyyy HH:mm";
    case 'F':
      return "dddd, dd MMMM yyyy HH:mm:ss";
    case 'g':
      return "MM/dd/yyyy HH:mm";
    case 'G':
      return "MM/dd/yyyy HH:mm:ss";
    case 'm':
    case 'M':
      return "MMMM dd";
    case 's':
      // The quotes make the separators and the T literal text.
      return "yyyy'-'MM'-'dd'T'HH':'mm':'ss";
    case 't':
      return "HH:mm";
    case 'T':
      return "HH:mm:ss";
    case 'y':
    case 'Y':
      return "yyyy MMMM";
    default:
      BadFormat(format, "not a supported standard date format");
  }
}

}  // namespace

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond) {
  Require(year >= 1 && year <= 9999, "year");
  Require(month >= 1 && month <= 12, "month");
  // Relies on the year and month checks above, because DaysInMonth reads its table by month.
  Require(day >= 1 && day <= DaysInMonth(year, month), "day");
  Require(hour >= 0 && hour < 24, "hour");
  Require(minute >= 0 && minute < 60, "minute");
  Require(second >= 0 && second < 60, "second");
  Require(millisecond >= 0 && millisecond < 1000, "millisecond");
  year_ = year;
  month_ = month;
  day_ = day;
  hour_ = hour;
  minute_ = minute;
  second_ = second;
  // One millisecond is 10,000 ticks.
  fraction_ = millisecond * 10'000;
  std::tm tm{};
  // std::tm counts years from 1900 and months from 0.
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_sec = second;
  // Lets mktime work out whether daylight saving time applies. It may also normalise `tm`, which
  // does not matter here: the fields were stored from the arguments.
  tm.tm_isdst = -1;
  // Years that time_t cannot hold keep offset 0; only the "z" patterns read it.
  if (std::mktime(&tm) != static_cast<std::time_t>(-1)) offsetMinutes_ = static_cast<int>(tm.tm_gmtoff / 60);
}

DateTime DateTime::Now() { return FromLocal(std::chrono::system_clock::now()); }

DateTime DateTime::FromLocal(std::chrono::system_clock::time_point time) {
  using namespace std::chrono;
  auto ticks = duration_cast<duration<std::int64_t, std::ratio<1, kTicksPerSecond>>>(time.time_since_epoch());
  // Rounds down rather than towards zero, which keeps the fraction non-negative before 1970:
  // -2,500,000 ticks become second -1 and fraction 7,500,000.
  auto seconds = floor<std::chrono::seconds>(ticks);
  std::time_t t = static_cast<std::time_t>(seconds.count());
  std::tm tm{};
  localtime_r(&t, &tm);
  DateTime result;
  result.year_ = tm.tm_year + 1900;
  result.month_ = tm.tm_mon + 1;
  result.day_ = tm.tm_mday;
  result.hour_ = tm.tm_hour;
  result.minute_ = tm.tm_min;
  result.second_ = tm.tm_sec == 60 ? 59 : tm.tm_sec;  // a leap second reads as :59, as the managed clock does
  result.fraction_ = static_cast<std::int32_t>((ticks - seconds).count());
  result.offsetMinutes_ = static_cast<int>(tm.tm_gmtoff / 60);
  return result;
}

int DateTime::DayOfWeek() const {
  // Sakamoto's method.
  static constexpr int kOffsets[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
  // January and February count with the year before, so that a leap day falls at the end of the
  // counted year. For 1 March 2024 the sum is 2024 + 506 - 20 + 5 + 2 + 1 = 2518, and 2518 % 7 =
  // 5, a Friday.
  int y = month_ < 3 ? year_ - 1 : year_;
  return (y + y / 4 - y / 100 + y / 400 + kOffsets[month_ - 1] + day_) % 7;
}

std::string DateTime::ToString() const { return ToString("G"); }

std::string DateTime::ToString(std::string_view format) const {
  if (format.empty()) format = "G";
  // `format` keeps the caller's text for error messages, while `pattern` is what gets walked.
  std::string_view pattern = format.size() == 1 ? StandardPattern(format[0], format) : format;
  std::string out;
  std::size_t i = 0;
  bool single = false;  // after '%': the next letter is a pattern of its own, not part of a run
  while (i < pattern.size()) {
    char c = pattern[i];
    // The run's length selects the form, as in "M" against "MMMM". After '%' it stays 1, so "%dd"
    // on the 5th writes "55", not "05".
    std::size_t run = 1;
    while (!single && i + run < pattern.size() && pattern[i + run] == c) ++run;
    single = false;
    int n = static_cast<int>(run);
    switch (c) {
      case 'y':
        // Up to two letters give the year within its century, so 2005 is "5" or "05". Longer runs
        // give the whole year, padded to the run: "yyyyy" writes "02005".
        out += n <= 2 ? Padded(year_ % 100, n) : Padded(year_, n);
        break;
      case 'M':
        out += n <= 2   ? Padded(month_, n)
               : n == 3 ? std::string(kMonthNames[month_ - 1], 3)
                        : kMonthNames[month_ - 1];
        break;
      case 'd':
        out += n <= 2   ? Padded(day_, n)
               : n == 3 ? std::string(kDayNames[DayOfWeek()], 3)
                        : kDayNames[DayOfWeek()];
        break;
      case 'H':
        out += Padded(hour_, std::min(n, 2));
        break;
      case 'h':
        // On the 12-hour clock both 0 and 12 read as 12, and 13 as 1.
        out += Padded(hour_ % 12 == 0 ? 12 : hour_ % 12, std::min(n, 2));
        break;
      case 'm':
        out += Padded(minute_, std::min(n, 2));
        break;
      case 's':
        out += Padded(second_, std::min(n, 2));
        break;
      case 'f':
      case 'F': {
        if (n > 7) BadFormat(format, "more than seven fraction digits");
        // Padded to all seven digits before cutting, since leading zeros count: 5 ms is 50,000
        // ticks, "0050000", and "fff" gives "005". Further digits are cut off, not rounded.
        std::string digits = Padded(fraction_, 7).substr(0, static_cast<std::size_t>(n));
        if (c == 'F') {
          while (!digits.empty() && digits.back() == '0') digits.pop_back();
          // An empty fraction also drops the '.' written just before it.
          if (digits.empty() && !out.empty() && out.back() == '.') out.pop_back();
        }
        out += digits;
        break;
      }
      case 't':
        out += n == 1 ? std::string(1, hour_ < 12 ? 'A' : 'P') : std::string(hour_ < 12 ? "AM" : "PM");
        break;
      case 'z': {
        // The sign is written first and the rest uses the magnitude, so that hours and minutes
        // carry no sign of their own: -210 with "zzz" gives "-03:30".
        int offset = offsetMinutes_;
        out.push_back(offset < 0 ? '-' : '+');
        offset = offset < 0 ? -offset : offset;
        out += Padded(offset / 60, n == 1 ? 1 : 2);
        if (n >= 3) out.append(":").append(Padded(offset % 60, 2));
        break;
      }
      case 'g':
        out += "A.D.";
        break;
      case 'K':
        // BadFormat does not return, so this case cannot fall into the next.
        BadFormat(format, "'K' names a time zone kind, which local times do not carry");
      case ':':
      case '/':
        out.append(run, c);  // the invariant culture's separators are these characters
        break;
      case '\'':
      case '"': {
        // The run length is ignored here: in '' the second quote closes the first, and the pair
        // writes nothing. `i` is set past the closing quote directly, hence the `continue`.
        std::size_t j = i + 1;
        while (j < pattern.size() && pattern[j] != c) {
          if (pattern[j] == '\\' && j + 1 < pattern.size()) ++j;
          out.push_back(pattern[j++]);
        }
        if (j == pattern.size()) BadFormat(format, "a quoted text has no closing quote");
        i = j + 1;
        continue;
      }
      case '\\':
        if (i + 1 == pattern.size()) BadFormat(format, "a backslash at the end escapes nothing");
        out.push_back(pattern[i + 1]);
        // Consumes just the backslash and the character after it, even where a run of backslashes
        // was counted: two of them write one.
        i += 2;
        continue;
      case '%':
        // "%d" is the custom pattern "d" on its own (a single letter would be a standard one).
        if (i + 1 == pattern.size() || pattern[i + 1] == '%')
          BadFormat(format, "'%' must precede one pattern letter");
        ++i;
        single = true;
        continue;
      default:
        // Anything else stands for itself, the bytes of UTF-8 text included.
        out.append(run, c);
        break;
    }
    i += run;
  }
  return out;
}

}  // namespace quarle::engine
