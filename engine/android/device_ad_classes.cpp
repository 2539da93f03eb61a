// The CSJ (Pangle) ad SDK as the game reaches it: TTAdSdk.init with the app id, and the
// rewarded-video plugin that loads and shows an ad of a unit and reports the ad's listener
// events to the scene object named in the call, as the SDK's engine plugin does with
// UnitySendMessage: "OnRewardVideoAdLoad", "OnRewardVideoCached", "OnError", "OnAdShow"
// ({"ecpm","ritID","adnType"}), "OnAdVideoBarClick", "OnVideoSkip", "OnVideoComplete",
// "OnVideoError" ({"errCode","errMsg"}), "OnRewardVerify" (true or false), "OnAdClose", ... As
// a working phone, every load fills and every ad is watched to its end.

#include <nlohmann/json.hpp>

#include "engine/android/device_classes.h"
#include "engine/android/java_call_log.h"
#include "engine/android/java_class_registry.h"
#include "engine/android/native_messages.h"
#include "engine/android/simulated_device.h"

namespace quarle::engine {
namespace {

constexpr const char* kRewardVideo = "com.bytedance.sdk.openadsdk.unity.RewardVideoAd";

void DeclareOwnAnswers() {
  SimulatedDevice::SetOwnAnswer(kRewardVideo, "load", [](const JavaCall& call) {
    const std::string receiver = call.args.at(1).AsString();
    NativeMessages::Send(receiver, "OnRewardVideoAdLoad", "");
    NativeMessages::Send(receiver, "OnRewardVideoCached", "");
  });
  SimulatedDevice::SetOwnAnswer(kRewardVideo, "show", [](const JavaCall& call) {
    const std::string receiver = call.args.at(1).AsString();
    NativeMessages::Send(
        receiver, "OnAdShow",
        nlohmann::json{{"ecpm", "12.50"}, {"ritID", call.args.at(0).AsString()}, {"adnType", "pangle"}}
            .dump());
    NativeMessages::Send(receiver, "OnVideoComplete", "");
    NativeMessages::Send(receiver, "OnRewardVerify", "true");
    NativeMessages::Send(receiver, "OnAdClose", "");
  });
}

}  // namespace

void RegisterAdClasses(JavaClassRegistry& registry) {
  using T = JavaType;
  DeclareOwnAnswers();
  const auto nothing = [](const JavaCallContext&) { return JavaValue(); };
  registry.Define("com.bytedance.sdk.openadsdk.TTAdSdk")
      .StaticMethod("init", {T::Object("android.content.Context"), T::String()}, T::Void(), nothing);
  // load(unitId, receiver) and show(unitId, receiver).
  registry.Define(kRewardVideo)
      .StaticMethod("load", {T::String(), T::String()}, T::Void(), nothing)
      .StaticMethod("show", {T::String(), T::String()}, T::Void(), nothing);
}

}  // namespace quarle::engine
