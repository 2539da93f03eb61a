#include "sdk/log_redaction.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <vector>

#include "sdk/sdk_args.h"

namespace quarle {
namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kMask = "***";
// As deep as an SDK message may be; bounds the walk below.
constexpr std::size_t kMaxDepth = kMaxSdkJsonDepth;

constexpr std::string_view kSecretMembers[] = {
    "reciept",      "receipt", "purchaseToken", "signature", "token",       "accessToken",
    "access_token", "kid",     "mac_key",       "sign",      "clientToken", "client_token",
};

bool IsSecret(std::string_view key) {
  return std::find(std::begin(kSecretMembers), std::end(kSecretMembers), key) != std::end(kSecretMembers);
}

// Masks in place, walking with an explicit stack; false when the document is too deep.
bool Mask(Json& document, bool& masked) {
  std::vector<std::pair<Json*, std::size_t>> pending{{&document, 0}};
  while (!pending.empty()) {
    auto [value, depth] = pending.back();
    pending.pop_back();
    if (depth > kMaxDepth) return false;
    if (value->is_object()) {
      for (auto& [key, member] : value->items()) {
        if (IsSecret(key)) {
          member = kMask;
          masked = true;
        } else if (member.is_structured()) {
          pending.emplace_back(&member, depth + 1);
        }
      }
    } else if (value->is_array()) {
      for (auto& element : *value)
        if (element.is_structured()) pending.emplace_back(&element, depth + 1);
    }
  }
  return true;
}

// `document` (read from `text`) redacted: `text` itself when nothing was secret.
std::string Redacted(Json document, std::string_view text) {
  bool masked = false;
  if (!Mask(document, masked)) return kMask;
  return masked ? document.dump() : std::string(text);
}

}  // namespace

std::string RedactSecrets(std::string_view text) {
  Json document = Json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (!document.is_structured()) return std::string(text);
  return Redacted(std::move(document), text);
}

std::string LoggableReceipt(std::string_view receipt) {
  Json document = Json::parse(receipt, nullptr, /*allow_exceptions=*/false);
  if (!document.is_object()) return kMask;
  return Redacted(std::move(document), receipt);
}

}  // namespace quarle
