#pragma once
// One item of a log call: any value with a text form, or absent (null). Log and CLog take
// lists of these, as the game code passes arrays of objects.

#include <concepts>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quarle {

class LogItem {
 public:
  LogItem(std::nullptr_t) {}   // NOLINT: the absent item
  LogItem(const char* text) {  // NOLINT
    if (text != nullptr) text_ = text;
  }
  LogItem(std::string text) : text_(std::move(text)) {}                 // NOLINT
  LogItem(std::string_view text) : text_(std::string(text)) {}          // NOLINT
  LogItem(std::optional<std::string> text) : text_(std::move(text)) {}  // NOLINT
  LogItem(bool value) : text_(value ? "True" : "False") {}              // NOLINT
  template <std::integral T>
  requires(!std::same_as<T, bool> && !std::same_as<T, char>) LogItem(T value)
      : text_(std::to_string(value)) {}  // NOLINT
  LogItem(float value);                  // NOLINT
  LogItem(double value);                 // NOLINT

  bool absent() const { return !text_; }
  // The item's text, or `absentText` for an absent item.
  const std::string& Text(const std::string& absentText) const { return text_ ? *text_ : absentText; }

 private:
  std::optional<std::string> text_;
};

}  // namespace quarle
