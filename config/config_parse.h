#pragma once
// The texts of config rows as values, by the managed runtime's standard rules for the given
// culture: integers with surrounding white space and a leading sign (Int32.Parse), floating-
// point numbers that may also have group separators, a decimal separator and an exponent
// (Double.Parse), booleans True or False in any letter case with surrounding white space
// (Boolean.Parse). Each parse takes UTF-8 or UTF-16 text and throws ConfigValueError with the
// reason ("\"abc\" is not an Int32", "\"300\" is out of range for a Byte").
//
//   std::int32_t n = ConfigParse::Integer<std::int32_t>(std::string_view(" -7 "),
//   NumberCulture::Invariant());

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "config/number_culture.h"
#include "engine/text/date_time.h"

namespace quarle {

class ConfigValueError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

// "an Int32", "a Single": a type name with its article, for messages.
std::string WithArticle(std::string_view typeName);

// The managed names of the value types ("Int32", "Single"), for messages.
template <typename T>
const char* ConfigTypeName();

struct ConfigParse {
  // std::uint8_t, std::int16_t, std::int32_t, std::int64_t.
  template <typename T, typename Char>
  static T Integer(std::basic_string_view<Char> text, const NumberCulture& culture);
  template <typename Char>
  static double Double(std::basic_string_view<Char> text, const NumberCulture& culture);
  // A double rounded to float; a finite text beyond the float range is out of range.
  template <typename Char>
  static float Single(std::basic_string_view<Char> text, const NumberCulture& culture);
  template <typename Char>
  static bool Boolean(std::basic_string_view<Char> text);
  // The invariant culture's forms: yyyy-MM-dd, yyyy/MM/dd or MM/dd/yyyy, then optionally (after a
  // blank or a T) HH:mm, HH:mm:ss or HH:mm:ss.fff.
  static engine::DateTime DateTime(std::string_view text);
};

}  // namespace quarle
