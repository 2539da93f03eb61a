#include "sdk/sdk_message.h"

#include "engine/core/json_depth.h"
#include "sdk/sdk_args.h"
#include "sdk/sdk_manager.h"

namespace quarle {
namespace {

std::string TextOf(const nlohmann::json& value) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_null()) return {};
  return value.dump();
}

}  // namespace

SdkMessage SdkMessage::Parse(std::string_view jsonstr) {
  nlohmann::json message = engine::ParseJsonWithinDepth(jsonstr, kMaxSdkJsonDepth);
  // at() on a non-object throws a type error, on an object without the key an out-of-range
  // error, and get<> on a non-text kind a type error: each names what it found.
  std::string kind = message.at(SDKManager::METHOD_NAME).get<std::string>();
  return SdkMessage(std::move(kind), std::move(message));
}

std::string SdkMessage::ParamsText() const { return TextOf(message_.at(SDKManager::METHOD_PARAMS)); }

std::string SdkMessage::ParamsMember(const char* name) const {
  return TextOf(message_.at(SDKManager::METHOD_PARAMS).at(name));
}

}  // namespace quarle
