#pragma once
// The arguments of an SDK report that carries more than one value: a JSON object with named
// members, {"code":40020,"message":"no fill"}. Reading throws nlohmann::json::exception or
// std::invalid_argument, whose text says what was wrong; the receiver logs it and drops the
// report.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace quarle {

// Far deeper than any SDK message or report: their JSON is refused past this many levels while
// it is parsed, since values are written back as text and the writer recurses once per level.
inline constexpr int kMaxSdkJsonDepth = 64;

class SdkArgs {
 public:
  // Throws for text that is not a JSON object, or one nested deeper than kMaxSdkJsonDepth.
  static SdkArgs Parse(std::string_view text);
  // "true" or "false".
  static bool ParseFlag(std::string_view text);

  // A JSON integer member within the 32-bit range.
  std::int32_t Int(const char* name) const;
  // A JSON string member as its text; a number or an object as its JSON form.
  std::string Text(const char* name) const;

 private:
  explicit SdkArgs(nlohmann::json value) : value_(std::move(value)) {}
  nlohmann::json value_;
};

}  // namespace quarle
