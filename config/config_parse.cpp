/*
 * Turns one config text at a time into an integer, floating-point number, boolean or date, or
 * throws ConfigValueError quoting the whole text. Integers and floating-point numbers are read
 * left to right through a Cursor, which matches the culture's signs and separators. Floating-point
 * text is first rewritten by FloatDigits into C-locale form and only then converted, and Single
 * builds on Double. Booleans and dates ignore the culture and work on a trimmed view. The
 * templates are defined here, so the instantiations at the end decide which types other files can
 * link against.
 */
#include "config/config_parse.h"

#include <locale.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "config/config_arrays.h"

namespace quarle {

std::string WithArticle(std::string_view typeName) {
  const bool vowel = !typeName.empty() && std::string_view("AEIOU").find(typeName[0]) != std::string_view::npos;
  return (vowel ? "an " : "a ") + std::string(typeName);
}

// The header declares the primary template without a body, so a type with no specialisation
// compiles but fails to link.
template <>
const char* ConfigTypeName<std::uint8_t>() {
  return "Byte";
}
template <>
const char* ConfigTypeName<std::int16_t>() {
  return "Int16";
}
template <>
const char* ConfigTypeName<std::int32_t>() {
  return "Int32";
}
template <>
const char* ConfigTypeName<std::int64_t>() {
  return "Int64";
}
template <>
const char* ConfigTypeName<float>() {
  return "Single";
}
template <>
const char* ConfigTypeName<double>() {
  return "Double";
}
template <>
const char* ConfigTypeName<bool>() {
  return "Boolean";
}

namespace {

using config_detail::Utf8;

// Being noreturn lets callers end on it without a return value, as Double does. The quoted text is
// the untrimmed input.
template <typename Char>
[[noreturn]] void NotA(std::basic_string_view<Char> text, const char* type) {
  throw ConfigValueError("\"" + Utf8(text) + "\" is not " + WithArticle(type));
}

template <typename Char>
[[noreturn]] void OutOfRange(std::basic_string_view<Char> text, const char* type) {
  throw ConfigValueError("\"" + Utf8(text) + "\" is out of range for " + WithArticle(type));
}

// The white space of number parsing: tab to carriage return, and the space.
template <typename Char>
bool IsNumberWhite(Char c) {
  // The bytes of a multi-byte UTF-8 character are negative or at least 0x80, depending on the sign
  // of char, so neither test takes them for white space.
  return c == 0x20 || (c >= 0x09 && c <= 0x0D);
}

// Char.IsWhiteSpace, for the trims of Boolean and the special numbers.
template <typename Char>
bool IsWhiteSpace(Char c) {
  // In UTF-8 the other white space takes several bytes, which are not white space alone.
  if constexpr (sizeof(Char) == 1) return IsNumberWhite(c);
  const auto u = static_cast<std::uint32_t>(static_cast<std::make_unsigned_t<Char>>(c));
  return IsNumberWhite(c) || u == 0x85 || u == 0xA0 || u == 0x1680 || (u >= 0x2000 && u <= 0x200A) ||
         u == 0x2028 || u == 0x2029 || u == 0x202F || u == 0x205F || u == 0x3000;
}

template <typename Char>
std::basic_string_view<Char> TrimWhiteSpaceAndNull(std::basic_string_view<Char> text) {
  // White space and nulls may be mixed in any order at both ends. A text of nothing else gives an
  // empty view.
  std::size_t first = 0, last = text.size();
  while (first < last && (IsWhiteSpace(text[first]) || text[first] == 0)) ++first;
  while (last > first && (IsWhiteSpace(text[last - 1]) || text[last - 1] == 0)) --last;
  return text.substr(first, last - first);
}

// A UTF-8 view's bytes; a UTF-16 view's characters above U+007F as themselves.
template <typename Char>
struct Cursor {
  std::basic_string_view<Char> text;
  // Index of the next unread unit. Copying the cursor saves the position, which is how a reading
  // is tried and dropped.
  std::size_t at = 0;

  bool End() const { return at >= text.size(); }
  // Gives 0 at the end, so a caller can compare without a bounds check. A null inside the text
  // looks the same; End tells them apart.
  Char Peek() const { return End() ? Char(0) : text[at]; }
  // A no-break space in a culture's symbol (the group separator of fr-FR, ru-RU, sv-SE, …)
  // also matches a plain space in the text, as the runtime's parsing allows: people type one.
  bool Match(const std::basic_string<Char>& symbol) {
    // An empty symbol must not match: it would succeed without moving, and the group separator
    // loop in FloatDigits would never end.
    if (symbol.empty()) return false;
    std::size_t in = at;
    for (std::size_t s = 0; s < symbol.size(); ++in) {
      const std::size_t noBreak = NoBreakSpaceAt(symbol, s);
      // One plain space stands for the whole no-break space, so `s` skips its full length (two
      // bytes in UTF-8) while `in` moves by one. A real no-break space in the text falls through
      // to the unit-by-unit comparison.
      if (noBreak != 0 && in < text.size() && text[in] == Char(0x20)) {
        s += noBreak;
        continue;
      }
      if (in >= text.size() || text[in] != symbol[s]) return false;
      ++s;
    }
    // The position moves only after a full match, so a failed one leaves the cursor where it was
    // for the next symbol to be tried.
    at = in;
    return true;
  }
  // The length of a U+00A0 at `s` of `symbol` in its encoding, or 0.
  static std::size_t NoBreakSpaceAt(const std::basic_string<Char>& symbol, std::size_t s) {
    if constexpr (sizeof(Char) == 1) {
      return s + 1 < symbol.size() && static_cast<unsigned char>(symbol[s]) == 0xC2 &&
                     static_cast<unsigned char>(symbol[s + 1]) == 0xA0
                 ? 2
                 : 0;
    } else {
      return symbol[s] == Char(0xA0) ? 1 : 0;
    }
  }
  void SkipWhite() {
    while (!End() && IsNumberWhite(text[at])) ++at;
  }
  // Trailing white space, then the null characters the runtime also allows at the end.
  bool AtEndAfterTrailing() {
    SkipWhite();
    while (!End() && text[at] == 0) ++at;
    // White space after a null is not accepted: "1 \0" ends here, "1\0 " does not.
    return End();
  }
  bool Digit() const { return !End() && text[at] >= '0' && text[at] <= '9'; }
};

// Consumes at most one sign and returns true only for a negative one. No sign and a positive sign
// both give false.
template <typename Char>
bool Sign(Cursor<Char>& cursor, const NumberCulture& culture) {
  if (cursor.Match(culture.positiveSign.As<Char>())) return false;
  return cursor.Match(culture.negativeSign.As<Char>());
}

locale_t CLocale() {
  // Created once and kept for the life of the process. It makes strtod_l expect '.' whatever
  // locale the process has set.
  static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  return c;
}

// The digits of a floating-point number in the C locale's form, or "" when `text` is none.
template <typename Char>
std::string FloatDigits(std::basic_string_view<Char> text, const NumberCulture& culture) {
  // With '.' as group and ',' as decimal separator, " -1.234,5E+3 " becomes "-1234.5e3".
  Cursor<Char> cursor{text};
  cursor.SkipWhite();
  std::string out;
  if (Sign(cursor, culture)) out += '-';
  bool digits = false;
  for (;;) {
    // Group sizes are not checked: with ',' as separator, "1,2,34" reads as 1234. A separator
    // before the first digit ends the loop.
    if (cursor.Digit()) {
      out += static_cast<char>(cursor.Peek());
      ++cursor.at;
      digits = true;
    } else if (digits && cursor.Match(culture.groupSeparator.As<Char>())) {
      // Group separators stand between the digits of the whole part.
    } else {
      break;
    }
  }
  if (cursor.Match(culture.decimalSeparator.As<Char>())) {
    out += '.';
    while (cursor.Digit()) {
      out += static_cast<char>(cursor.Peek());
      ++cursor.at;
      digits = true;
    }
  }
  // A digit on either side of the decimal separator is enough, so ".5" and "5." pass while "." and
  // "-" do not.
  if (!digits) return {};
  if (cursor.Peek() == 'e' || cursor.Peek() == 'E') {
    // Read on a copy: without exponent digits the real cursor stays on the 'e', and the end check
    // below rejects a text such as "1e".
    Cursor<Char> exponent = cursor;
    ++exponent.at;
    std::string tail = "e";
    if (Sign(exponent, culture)) tail += '-';
    if (exponent.Digit()) {
      while (exponent.Digit()) {
        tail += static_cast<char>(exponent.Peek());
        ++exponent.at;
      }
      out += tail;
      cursor = exponent;
    }
  }
  // A number has at least one digit, so the empty string is free to mean failure.
  return cursor.AtEndAfterTrailing() ? out : std::string();
}

}  // namespace

template <typename T, typename Char>
T ConfigParse::Integer(std::basic_string_view<Char> text, const NumberCulture& culture) {
  Cursor<Char> cursor{text};
  cursor.SkipWhite();
  const bool negative = Sign(cursor, culture);
  if (!cursor.Digit()) NotA(text, ConfigTypeName<T>());
  // The magnitude, up to one past the largest negative value; more is out of range.
  constexpr std::uint64_t limit = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) + 1;
  std::uint64_t magnitude = 0;
  bool overflow = false;
  // Overflow is only noted and the digits are read on, so a malformed text is reported as not a
  // number even when its digits are too many.
  while (cursor.Digit()) {
    const auto digit = static_cast<std::uint64_t>(cursor.Peek() - '0');
    // Tests before multiplying, so the magnitude cannot wrap. After 922337203685477580 a digit 8
    // gives exactly the limit, while for a 9 the bound drops to 922337203685477579 and overflow is
    // set.
    if (magnitude > (limit - digit) / 10) overflow = true;
    if (!overflow) magnitude = magnitude * 10 + digit;
    ++cursor.at;
  }
  if (!cursor.AtEndAfterTrailing()) NotA(text, ConfigTypeName<T>());
  const auto max = static_cast<std::uint64_t>(std::numeric_limits<T>::max());
  // One is added before negating because the smallest Int64 has no positive counterpart. For
  // Int16: -(-32768 + 1) + 1 = 32768.
  const auto minMagnitude =
      static_cast<std::uint64_t>(-(static_cast<std::int64_t>(std::numeric_limits<T>::min()) + 1)) + 1;
  if (std::numeric_limits<T>::min() == 0 && negative) {
    if (overflow || magnitude != 0) OutOfRange(text, ConfigTypeName<T>());  // "-0" is a Byte
    return 0;
  }
  if (overflow || (negative ? magnitude > minMagnitude : magnitude > max))
    OutOfRange(text, ConfigTypeName<T>());
  if (!negative) return static_cast<T>(magnitude);
  // Takes one off before the cast so that the smallest Int64 fits: for Int16, 32768 becomes -32767
  // - 1. For "-0" the subtraction wraps, the cast gives -1, and the result is 0.
  return static_cast<T>(-static_cast<std::int64_t>(magnitude - 1) - 1);
}

template <typename Char>
double ConfigParse::Double(std::basic_string_view<Char> text, const NumberCulture& culture) {
  const std::string digits = FloatDigits(text, culture);
  // The culture's infinity and NaN symbols are tried only when the text is no number, and must
  // match exactly, letter case included.
  if (digits.empty()) {
    const auto trimmed = TrimWhiteSpaceAndNull(text);
    if (trimmed == culture.positiveInfinitySymbol.As<Char>()) return std::numeric_limits<double>::infinity();
    if (trimmed == culture.negativeInfinitySymbol.As<Char>()) return -std::numeric_limits<double>::infinity();
    if (trimmed == culture.nanSymbol.As<Char>()) return std::numeric_limits<double>::quiet_NaN();
    NotA(text, "Double");
  }
  const double value = strtod_l(digits.c_str(), nullptr, CLocale());
  // The infinity symbols have already returned, so an infinity here means that finite digits such
  // as "1e999" overflowed.
  if (std::isinf(value)) OutOfRange(text, "Double");
  return value;
}

template <typename Char>
float ConfigParse::Single(std::basic_string_view<Char> text, const NumberCulture& culture) {
  double wide = 0;
  try {
    wide = Double(text, culture);
  } catch (const ConfigValueError&) {
    // Double's message names the wrong type, so the error is raised again for Single. Reading the
    // digits a second time tells the two causes apart: none means malformed, otherwise out of
    // range.
    if (FloatDigits(text, culture).empty()) NotA(text, "Single");
    OutOfRange(text, "Single");
  }
  const auto value = static_cast<float>(wide);
  // "1e39" is finite as a double but infinite as a float, so it is refused. The infinity symbols
  // are infinite in both and pass.
  if (std::isinf(value) && !std::isinf(wide)) OutOfRange(text, "Single");
  return value;
}

template <typename Char>
bool ConfigParse::Boolean(std::basic_string_view<Char> text) {
  const auto trimmed = TrimWhiteSpaceAndNull(text);
  const auto is = [&](std::string_view word) {
    if (trimmed.size() != word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
      const auto c = static_cast<std::uint32_t>(static_cast<std::make_unsigned_t<Char>>(trimmed[i]));
      // Setting bit 0x20 folds ASCII upper case to lower. The comparison is on the widened unit,
      // so a UTF-16 character above 0xFF cannot match by its low byte.
      if ((c | 0x20) != static_cast<std::uint32_t>(word[i] | 0x20)) return false;
    }
    return true;
  };
  if (is("true")) return true;
  if (is("false")) return false;
  throw ConfigValueError("\"" + Utf8(text) + "\" is not a Boolean (True or False)");
}

engine::DateTime ConfigParse::DateTime(std::string_view text) {
  const std::string_view trimmed = TrimWhiteSpaceAndNull(text);
  std::size_t at = 0;
  // Reads exactly `digits` digits, so "2024-1-5" fails. The position moves only on success.
  const auto number = [&](int digits, int& out) {
    if (at + digits > trimmed.size()) return false;
    out = 0;
    for (int i = 0; i < digits; ++i) {
      const char c = trimmed[at + i];
      if (c < '0' || c > '9') return false;
      out = out * 10 + (c - '0');
    }
    at += digits;
    return true;
  };
  const auto take = [&](char c) { return at < trimmed.size() && trimmed[at] == c ? (++at, true) : false; };
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, millisecond = 0;
  bool ok = false;
  // A separator at index 4 means the year comes first; in MM/dd/yyyy that place holds a year
  // digit. The same separator must then be used twice, so "2024-01/05" fails.
  if (trimmed.size() >= 10 && (trimmed[4] == '-' || trimmed[4] == '/')) {
    const char separator = trimmed[4];
    ok = number(4, year) && take(separator) && number(2, month) && take(separator) && number(2, day);
  } else {
    ok = number(2, month) && take('/') && number(2, day) && take('/') && number(4, year);
  }
  if (ok && at < trimmed.size()) {
    ok = (take(' ') || take('T')) && number(2, hour) && take(':') && number(2, minute);
    if (ok && take(':')) ok = number(2, second);
    if (ok && take('.')) {
      int digits = 0, fraction = 0;
      // At most seven digits are taken, which keeps the fraction within an int. An eighth stays
      // unread and fails the end check. The result is scaled to three digits, cutting without
      // rounding: "5" gives 500, "1234567" gives 123.
      while (at < trimmed.size() && trimmed[at] >= '0' && trimmed[at] <= '9' && digits < 7) {
        fraction = fraction * 10 + (trimmed[at++] - '0');
        ++digits;
      }
      ok = digits > 0;
      while (digits < 3) fraction *= 10, ++digits;
      while (digits > 3) fraction /= 10, --digits;
      millisecond = fraction;
    }
    ok = ok && at == trimmed.size();
  }
  if (!ok) throw ConfigValueError("\"" + std::string(text) + "\" is not a DateTime");
  // The parsing above checks only the shape. An out_of_range from the constructor is turned into
  // the error type that callers of the parses catch.
  try {
    return engine::DateTime(year, month, day, hour, minute, second, millisecond);
  } catch (const std::out_of_range&) {
    throw ConfigValueError("\"" + std::string(text) + "\" is not a DateTime");
  }
}

// A further element type or character type needs its own line here, and an integer type also a
// ConfigTypeName, or its users fail to link.
template std::uint8_t ConfigParse::Integer<std::uint8_t, char>(std::string_view, const NumberCulture&);
template std::int16_t ConfigParse::Integer<std::int16_t, char>(std::string_view, const NumberCulture&);
template std::int32_t ConfigParse::Integer<std::int32_t, char>(std::string_view, const NumberCulture&);
template std::int64_t ConfigParse::Integer<std::int64_t, char>(std::string_view, const NumberCulture&);
template double ConfigParse::Double<char>(std::string_view, const NumberCulture&);
template float ConfigParse::Single<char>(std::string_view, const NumberCulture&);
template bool ConfigParse::Boolean<char>(std::string_view);
template std::uint8_t ConfigParse::Integer<std::uint8_t, char16_t>(std::u16string_view, const NumberCulture&);
template std::int16_t ConfigParse::Integer<std::int16_t, char16_t>(std::u16string_view, const NumberCulture&);
template std::int32_t ConfigParse::Integer<std::int32_t, char16_t>(std::u16string_view, const NumberCulture&);
template std::int64_t ConfigParse::Integer<std::int64_t, char16_t>(std::u16string_view, const NumberCulture&);
template double ConfigParse::Double<char16_t>(std::u16string_view, const NumberCulture&);
template float ConfigParse::Single<char16_t>(std::u16string_view, const NumberCulture&);
template bool ConfigParse::Boolean<char16_t>(std::u16string_view);

}  // namespace quarle
