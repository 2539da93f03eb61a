#include "engine/text/number_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>

namespace quarle::engine {
namespace {

// Significant digits of the default text: what the managed runtime keeps of a float and of
// a double before any format applies.
constexpr int kFloatDigits = 7;
constexpr int kDoubleDigits = 15;

// A decimal number 0.d1d2d3... × 10^point; no leading zeros, no trailing zeros; no digits
// means zero.
struct Digits {
  std::string digits;
  int point = 0;
  bool negative = false;
};

void TrimTrailingZeros(Digits& d) {
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  if (d.digits.empty()) d.point = 0;
}

// Keeps the first `count` digits, rounding half away from zero on the first dropped digit.
void RoundToCount(Digits& d, int count) {
  if (count >= static_cast<int>(d.digits.size())) return;
  if (count < 0) {
    d.digits.clear();
    d.point = 0;
    return;
  }
  bool up = d.digits[static_cast<std::size_t>(count)] >= '5';
  d.digits.resize(static_cast<std::size_t>(count));
  if (up) {
    int i = count - 1;
    while (i >= 0 && d.digits[static_cast<std::size_t>(i)] == '9')
      d.digits[static_cast<std::size_t>(i--)] = '0';
    if (i >= 0) {
      ++d.digits[static_cast<std::size_t>(i)];
    } else {
      d.digits.insert(d.digits.begin(), '1');
      ++d.point;
    }
  }
  TrimTrailingZeros(d);
}

// The exact decimal value of a finite double, rounded to `precision` significant digits.
Digits FromDouble(double value, int precision) {
  Digits d;
  d.negative = std::signbit(value);
  if (value == 0) return d;
  // |value| = f * 2^e with f in [0.5, 1) holding at most 53 bits, so it is a multiple of
  // 2^(e - 53) and 53 - e decimals write it exactly: the text below is not rounded, and the
  // half-away rounding after it sees the true digits. (Denormals need the most: 1126.)
  double magnitude = std::fabs(value);
  int e = 0;
  std::frexp(magnitude, &e);
  int decimals = std::max(0, 53 - e);
  char buffer[1200];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::fixed, decimals);
  std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
  std::size_t dot = text.find('.');
  std::string_view integer = text.substr(0, dot);
  std::string_view fraction = dot == std::string_view::npos ? std::string_view() : text.substr(dot + 1);
  if (integer != "0") {
    d.digits.assign(integer).append(fraction);
    d.point = static_cast<int>(integer.size());
  } else {
    std::size_t zeros = fraction.find_first_not_of('0');
    d.digits.assign(fraction.substr(zeros));
    d.point = -static_cast<int>(zeros);
  }
  TrimTrailingZeros(d);
  RoundToCount(d, precision);
  return d;
}

Digits FromInteger(std::uint64_t magnitude, bool negative) {
  Digits d;
  d.negative = negative;
  if (magnitude == 0) return d;
  d.digits = std::to_string(magnitude);
  d.point = static_cast<int>(d.digits.size());
  TrimTrailingZeros(d);
  return d;
}

struct Spec {
  char kind = 'G';  // upper case
  bool lower = false;
  int precision = -1;  // -1: none given
};

[[noreturn]] void Unsupported(std::string_view format) {
  throw std::invalid_argument("unsupported number format \"" + std::string(format) + "\"");
}

// A letter and an optional precision of 0..99 (leading zeros allowed: "D010" is D10).
Spec ParseSpec(std::string_view format) {
  Spec spec;
  if (format.empty()) return spec;
  char letter = format[0];
  char upper = letter >= 'a' && letter <= 'z' ? static_cast<char>(letter - 'a' + 'A') : letter;
  if (upper != 'G' && upper != 'F' && upper != 'N' && upper != 'D') Unsupported(format);
  spec.kind = upper;
  spec.lower = letter != upper;
  if (format.size() > 1) {
    spec.precision = 0;
    for (char c : format.substr(1)) {
      if (c < '0' || c > '9') Unsupported(format);
      spec.precision = spec.precision * 10 + (c - '0');
      if (spec.precision > 99) Unsupported(format);
    }
  }
  return spec;
}

std::string Sign(const Digits& d) { return d.negative && !d.digits.empty() ? "-" : ""; }

char DigitAt(const Digits& d, int i) {
  return i >= 0 && i < static_cast<int>(d.digits.size()) ? d.digits[static_cast<std::size_t>(i)] : '0';
}

std::string Fixed(Digits d, int decimals, bool groups) {
  RoundToCount(d, d.point + decimals);
  std::string integer = d.point <= 0 ? "0" : "";
  for (int i = 0; i < d.point; ++i) integer.push_back(DigitAt(d, i));
  std::string out = Sign(d);
  for (std::size_t i = 0; i < integer.size(); ++i) {
    out.push_back(integer[i]);
    std::size_t left = integer.size() - 1 - i;
    if (groups && left > 0 && left % 3 == 0) out.push_back(',');
  }
  if (decimals > 0) {
    out.push_back('.');
    for (int i = 0; i < decimals; ++i) out.push_back(DigitAt(d, d.point + i));
  }
  return out;
}

bool IsFixed(const Spec& spec) { return spec.kind == 'F' || spec.kind == 'N'; }

// F and N write 2 decimals unless told otherwise; N adds the "," groups.
std::string Fixed(const Digits& d, const Spec& spec) {
  return Fixed(d, spec.precision < 0 ? 2 : spec.precision, spec.kind == 'N');
}

std::string General(Digits d, int precision, bool lower) {
  RoundToCount(d, precision);
  if (d.digits.empty()) return "0";
  std::string out = Sign(d);
  int exponent = d.point - 1;
  if (exponent >= precision || exponent < -4) {
    out.push_back(d.digits[0]);
    if (d.digits.size() > 1) out.append(".").append(d.digits, 1);
    out.push_back(lower ? 'e' : 'E');
    out.push_back(exponent < 0 ? '-' : '+');
    int magnitude = std::abs(exponent);
    if (magnitude < 10) out.push_back('0');  // at least two exponent digits
    return out.append(std::to_string(magnitude));
  }
  if (d.point <= 0) return out.append("0.").append(static_cast<std::size_t>(-d.point), '0').append(d.digits);
  for (int i = 0; i < d.point; ++i) out.push_back(DigitAt(d, i));
  if (static_cast<int>(d.digits.size()) > d.point)
    out.append(".").append(d.digits, static_cast<std::size_t>(d.point));
  return out;
}

std::string FormatFloating(double value, std::string_view format, int defaultDigits) {
  Spec spec = ParseSpec(format);
  if (spec.kind == 'D') Unsupported(format);
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
  // General formats asking for more digits than the default get up to two more (the managed
  // runtime's limit); every other format starts from the default digits.
  int digits = defaultDigits;
  if (spec.kind == 'G' && spec.precision > defaultDigits)
    digits = std::min(spec.precision, defaultDigits + 2);
  Digits d = FromDouble(value, digits);
  if (IsFixed(spec)) return Fixed(d, spec);
  return General(d, spec.precision > 0 ? spec.precision : defaultDigits, spec.lower);
}

std::string FormatInteger(std::uint64_t magnitude, bool negative, std::string_view format) {
  Spec spec = ParseSpec(format);
  Digits d = FromInteger(magnitude, negative);
  if (IsFixed(spec)) return Fixed(d, spec);
  if (spec.kind == 'G' && spec.precision > 0) return General(d, spec.precision, spec.lower);
  // D and the default text: every digit, D zero-padded to its precision.
  std::string text = std::to_string(magnitude);
  if (spec.kind == 'D' && spec.precision > static_cast<int>(text.size())) {
    text.insert(0, static_cast<std::size_t>(spec.precision) - text.size(), '0');
  }
  return negative ? text.insert(0, 1, '-') : text;
}

}  // namespace

std::string NumberFormat::Format(double value, std::string_view format) {
  return FormatFloating(value, format, kDoubleDigits);
}

std::string NumberFormat::Format(float value, std::string_view format) {
  return FormatFloating(static_cast<double>(value), format, kFloatDigits);
}

std::string NumberFormat::Format(std::int64_t value, std::string_view format) {
  // The magnitude of INT64_MIN does not fit int64; compute it unsigned.
  std::uint64_t magnitude =
      value < 0 ? ~static_cast<std::uint64_t>(value) + 1 : static_cast<std::uint64_t>(value);
  return FormatInteger(magnitude, value < 0, format);
}

std::string NumberFormat::Format(std::uint64_t value, std::string_view format) {
  return FormatInteger(value, false, format);
}

}  // namespace quarle::engine
