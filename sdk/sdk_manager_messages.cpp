// OnSdkMessage: the JSON messages of native code and the handler each kind goes to.

#include <optional>

#include "engine/log/engine_log.h"
#include "engine/log/loggable_text.h"
#include "sdk/log_redaction.h"
#include "sdk/sdk_manager.h"
#include "sdk/sdk_message.h"

namespace quarle {
namespace {

using Handler = void (SDKManager::*)(const std::string&);

struct Route {
  const char* kind;
  // The member of the "method_params" object handed to the handler; null: the whole
  // "method_params" text.
  const char* member;
  Handler handler;
};

// Kinds compare exactly, letter case included; any other kind is ignored.
constexpr Route kRoutes[] = {
    {"login_success", "userId", &SDKManager::login_success},
    {"OnBuySuccess", "reciept", &SDKManager::OnBuySuccess},
    {"SetGoogleChanel", nullptr, &SDKManager::SetGoogleChanel},
    {"OnRewardVideoError", "ErrorDes", &SDKManager::OnRewardVideoError},
    {"OnRewardVideoAdLoad", nullptr, &SDKManager::OnRewardVideoAdLoad},
    {"OnAdShow", nullptr, &SDKManager::OnAdShow},
    {"OnAdShowFailed", nullptr, &SDKManager::OnAdShowFailed},
    {"OnAdClose", nullptr, &SDKManager::OnAdClose},
    {"OnRewardVerify", nullptr, &SDKManager::OnRewardVerify},
};

struct Delivery {
  Handler handler;
  std::string argument;
};

// The store's user ids come as "<provider>:<id>[:...]"; the game knows players by the id.
std::string UserIdOf(const std::string& userId) {
  const auto first = userId.find(':');
  if (first == std::string::npos) return userId;
  const auto second = userId.find(':', first + 1);
  return userId.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
}

// Throws nlohmann::json::exception for a malformed message.
std::optional<Delivery> Read(const std::string& jsonstr) {
  const SdkMessage message = SdkMessage::Parse(jsonstr);
  for (const Route& route : kRoutes) {
    if (message.kind() != route.kind) continue;
    std::string argument =
        route.member != nullptr ? message.ParamsMember(route.member) : message.ParamsText();
    if (route.handler == &SDKManager::login_success) {
      engine::EngineLog::Info("OnSdkMessage login_success: " + engine::LoggableText(argument));
      argument = UserIdOf(argument);
    }
    return Delivery{route.handler, std::move(argument)};
  }
  return std::nullopt;
}

}  // namespace

void SDKManager::OnSdkMessage(const std::string& jsonstr) {
  // A purchase's receipt is proof of payment: the line shows the message without it.
  engine::EngineLog::Info("OnSdkMessage jsonstr: " + engine::LoggableText(RedactSecrets(jsonstr)));
  std::optional<Delivery> delivery;
  try {
    delivery = Read(jsonstr);
  } catch (const nlohmann::json::exception& e) {
    engine::EngineLog::Error(LoggableError(e));
    return;
  }
  // Outside the try: the handler's own failures are not the message's.
  if (delivery) (this->*delivery->handler)(delivery->argument);
}

}  // namespace quarle
