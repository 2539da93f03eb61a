// The maker's Java classes: the SDK adapter "com.orvane.sdk.HostAdapter" (login, account
// switch, payment, toasts, exit), its utility "com.orvane.sdk.util.Util" (manifest
// metadata) and "com.orvane.nimbel_utilities.NimbelUtilities" (the native web view). The
// SDK's login and payment results are native messages to the object named at "init"
// ("LoginCallback", "PaymentCallback"); as a working phone, every login and payment succeeds.

#include <charconv>
#include <nlohmann/json.hpp>

#include "engine/android/device_classes.h"
#include "engine/android/java_call_log.h"
#include "engine/android/java_class_registry.h"
#include "engine/android/native_messages.h"
#include "engine/android/simulated_device.h"
#include "engine/core/player.h"

namespace quarle::engine {
namespace {

JavaMethodImpl Nothing() {
  return [](const JavaCallContext&) { return JavaValue(); };
}

// A manifest <meta-data> value as Android's package parser types it: a decimal integer
// becomes an Integer, anything else stays a String.
JavaValue MetadataValue(const std::string& text) {
  std::int32_t number = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, number);
  if (!text.empty() && ec == std::errc() && ptr == end) return JavaValue(NewInteger(number));
  return text;
}

constexpr const char* kAdapter = "com.orvane.sdk.HostAdapter";

// The object the SDK reports to: the one named at its last "init"; none before.
std::string Receiver() {
  const auto init = JavaCallLog::LastCallOf("init", kAdapter);
  return init ? init->args.at(0).AsString() : std::string();
}

void DeclareOwnAnswers() {
  SimulatedDevice::SetOwnAnswer(kAdapter, "login", [](const JavaCall&) {
    const std::string receiver = Receiver();
    if (receiver.empty()) return;
    const std::string& device = SimulatedDevice::Profile().deviceId;
    NativeMessages::Send(
        receiver, "LoginCallback",
        nlohmann::json{{"code", 0},
                       {"uid", "orv-" + device},
                       {"token", std::string(SimulatedDevice::kSecretPrefix) + "orv-" + device}}
            .dump());
  });
  SimulatedDevice::SetOwnAnswer(kAdapter, "payment", [](const JavaCall& call) {
    const std::string receiver = Receiver();
    if (receiver.empty()) return;
    // The SDK answers what it understood of the request.
    const auto request = nlohmann::json::parse(call.args.at(0).AsString(), nullptr, false);
    nlohmann::json result{{"code", -1}, {"message", "the payment request is not a JSON object"}};
    if (request.is_object() && request.contains("orderId"))
      result = {{"code", 0},
                {"orderId", request["orderId"]},
                {"money", request.contains("money") ? request["money"] : nlohmann::json()}};
    NativeMessages::Send(receiver, "PaymentCallback", result.dump());
  });
}

}  // namespace

void RegisterMakerClasses(JavaClassRegistry& registry) {
  using T = JavaType;
  DeclareOwnAnswers();
  registry.Define(kAdapter)
      .StaticMethod("init", {T::String(), T::Boolean()}, T::Void(), Nothing())
      .StaticMethod("login", {}, T::Void(), Nothing())
      .StaticMethod("switchAccount", {}, T::Void(), Nothing())
      .StaticMethod("payment", {T::String()}, T::Void(), Nothing())
      .StaticMethod("showToast", {T::String()}, T::Void(), Nothing())
      // The SDK's exit confirms and finishes the activity: the run ends.
      .StaticMethod("exitGame", {}, T::Void(), [](const JavaCallContext&) {
        if (Player* player = Player::Current()) player->Quit();
        return JavaValue();
      });

  registry.Define("com.orvane.sdk.util.Util")
      .StaticMethod("getMetadata", {T::Object("android.content.Context"), T::String()}, T::Object(),
                    [](const JavaCallContext& c) {
                      const auto& metadata = SimulatedDevice::Profile().metadata;
                      auto it = metadata.find(c.String(1));
                      return it == metadata.end() ? JavaValue() : MetadataValue(it->second);
                    });

  registry.Define("com.orvane.nimbel_utilities.NimbelUtilities")
      .StaticMethod("init", {T::Object("android.content.Context")}, T::Void(), Nothing())
      .StaticMethod("setHookMacAddress", {T::Boolean()}, T::Void(), Nothing())
      .StaticMethod("showWebView", {T::String(), T::String()}, T::Void(), Nothing());
}

}  // namespace quarle::engine
