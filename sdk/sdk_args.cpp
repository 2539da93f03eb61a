/*
 * Turns the text of an SDK report into typed values. Parse accepts a JSON object and wraps it, and
 * Int and Text then read its members by name, while ParseFlag handles a bare flag without JSON.
 * Bad input ends in an exception.
 */
#include "sdk/sdk_args.h"

#include <limits>
#include <stdexcept>

#include "engine/core/json_depth.h"
#include "sdk/log_redaction.h"

namespace quarle {

SdkArgs SdkArgs::Parse(std::string_view text) {
  nlohmann::json value = engine::ParseJsonWithinDepth(text, kMaxSdkJsonDepth);
  // A valid array or number ends here too; the message quotes the text, so its secrets are masked
  // first.
  if (!value.is_object()) throw std::invalid_argument("expected a JSON object, got " + RedactSecrets(text));
  return SdkArgs(std::move(value));
}

bool SdkArgs::ParseFlag(std::string_view text) {
  if (text == "true") return true;
  if (text == "false") return false;
  throw std::invalid_argument("expected true or false, got '" + std::string(text) + "'");
}

std::int32_t SdkArgs::Int(const char* name) const {
  const nlohmann::json& v = value_.at(name);
  constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
  constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
  // Unsigned values are tested apart because converting a huge one to int64 first could wrap:
  // 18446744073709551615 would become -1 and pass. So 2147483647 fits, 2147483648 does not, and
  // 1.0 is refused as a float.
  const bool fits = (v.is_number_unsigned() && v.get<std::uint64_t>() <= static_cast<std::uint64_t>(kMax)) ||
                    (v.is_number_integer() && !v.is_number_unsigned() && v.get<std::int64_t>() >= kMin &&
                     v.get<std::int64_t>() <= kMax);
  if (!fits)
    throw std::invalid_argument(std::string("member '") + name + "' is not a 32-bit integer: " + v.dump());
  return static_cast<std::int32_t>(v.get<std::int64_t>());
}

std::string SdkArgs::Text(const char* name) const {
  const nlohmann::json& v = value_.at(name);
  return v.is_string() ? v.get<std::string>() : v.dump();
}

}  // namespace quarle
