#pragma once
// One argument of a composite format: text, integer, float, double, bool, date and time, or
// null. Each kind writes itself the way the managed runtime's invariant culture does.

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "engine/text/date_time.h"

namespace quarle::engine {

class FormatArg {
 public:
  FormatArg() = default;  // null: writes nothing
  FormatArg(std::nullptr_t) {}
  FormatArg(const char* text) {
    if (text != nullptr) value_ = std::string(text);
  }
  FormatArg(std::string text) : value_(std::move(text)) {}
  FormatArg(std::string_view text) : value_(std::string(text)) {}
  FormatArg(char c) : value_(std::string(1, c)) {}
  FormatArg(bool value) : value_(value) {}
  template <std::signed_integral T>
  requires(!std::same_as<T, char>) FormatArg(T value) : value_(static_cast<std::int64_t>(value)) {}
  template <std::unsigned_integral T>
  requires(!std::same_as<T, bool> && !std::same_as<T, char>) FormatArg(T value)
      : value_(static_cast<std::uint64_t>(value)) {}
  FormatArg(float value) : value_(value) {}
  FormatArg(double value) : value_(value) {}
  FormatArg(const DateTime& value) : value_(value) {}

  bool IsNull() const { return std::holds_alternative<std::monostate>(value_); }

  // The text of the value with an item format (the part after ':' in "{0:f2}"). Numbers and
  // dates use it (NumberFormat, DateTime::ToString); texts, bools and null ignore it, as on
  // the managed side. An unsupported format throws std::invalid_argument.
  std::string ToString(std::string_view format = {}) const;

 private:
  std::variant<std::monostate, std::string, std::int64_t, std::uint64_t, float, double, bool, DateTime>
      value_;
};

}  // namespace quarle::engine
