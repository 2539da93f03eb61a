#pragma once
// Numbers as the managed runtime's invariant culture writes them, for log lines and texts that
// must read the same as the managed side's.
//
// Floating-point values are first rounded half away from zero to 7 (float) or 15 (double)
// significant digits; every format then works on those digits. So the default text is the
// shortest of those digits ("0.3333333", "1E+10"), and "F2" rounds 2.675f (which is
// 2.67499995...) to "2.68", as the managed runtime does. Rounding that turns a negative value
// into zero writes no sign ("-0.001" with "F2" is "0.00").
//
// Standard formats: "" or G[n] (general), F[n] (fixed, 2 decimals by default), N[n] (fixed
// with "," groups) and, for integers, D[n] (at least n digits); n is 0..99, letter case as
// the managed side (g writes "e+10"). Anything else, custom patterns such as "0.00" included,
// throws std::invalid_argument.

#include <cstdint>
#include <string>
#include <string_view>

namespace quarle::engine {

class NumberFormat {
 public:
  static std::string Format(double value, std::string_view format = {});
  static std::string Format(float value, std::string_view format = {});
  static std::string Format(std::int64_t value, std::string_view format = {});
  static std::string Format(std::uint64_t value, std::string_view format = {});
};

}  // namespace quarle::engine
