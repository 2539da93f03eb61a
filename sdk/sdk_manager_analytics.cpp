// Analytics and attribution: ThinkingData's start and the game's events, Adjust's start and
// its events. Their configuration is the build's; none of it reaches a log.

#include "build_settings.h"
#include "engine/android/android_java_class.h"
#include "engine/core/game_object.h"
#include "engine/log/engine_log.h"
#include "engine/log/loggable_text.h"
#include "sdk/sdk_manager.h"
#include "sdk/sdk_receiver.h"
#include "sdk/thinking_analytics_api.h"
#include "shell/app_setting.h"

namespace quarle {
namespace {

constexpr const char* kAdjustClass = "com.adjust.sdk.Adjust";
// The scene object Adjust's log lines come to.
constexpr const char* kAdjustLogObject = "Adjust";

}  // namespace

void SDKManager::AddThinkingAnalytics() {
  engine::GameObject* holder = engine::GameObject::Create(ThinkingAnalyticsAPI::kObjectName);
  holder->DontDestroyOnLoad();
  ThinkingAnalyticsAPI* analytics = holder->AddComponent<ThinkingAnalyticsAPI>();
  analytics->StartThinkingAnalytics(build::THINKINGDATA_APP_ID, build::THINKINGDATA_SERVER_URL);
  // The automatic events carry the channel the game was installed from.
  nlohmann::ordered_json properties;
  properties["channel"] = AppSetting::channel ? AppSetting::channel->name : std::string();
  analytics->EnableAutoTrack(ThinkingAnalyticsAPI::APP_START | ThinkingAnalyticsAPI::APP_INSTALL, properties);
  ThinkingAnalyticsAPI::EnableLog(false);
}

void SDKManager::ThinkingTrack(std::int32_t type, const std::string& str,
                               const std::optional<nlohmann::ordered_json>& properties) {
  // Editions without analytics have no instance to tell.
  ThinkingAnalyticsAPI* analytics = ThinkingAnalyticsAPI::Instance();
  if (analytics == nullptr) return;
  if (type == 2) {
    if (properties)
      analytics->Track(str, *properties);
    else
      analytics->Track(str);
  } else if (type == 1) {
    analytics->Login(str);
  }
}

void SDKManager::AddJust() {
  engine::AndroidJavaObject config("com.adjust.sdk.AdjustConfig", CurrentActivity(), build::ADJUST_APP_TOKEN,
                                   "production");
  config.Call(
      "setLogLevel",
      engine::AndroidJavaClass("com.adjust.sdk.LogLevel").GetStatic<engine::AndroidJavaObject>("VERBOSE"));
  // Adjust's own lines go to the engine's log as the SDK wrote them.
  SdkReceiver::Ensure(kAdjustLogObject, [](SdkReceiver& receiver) {
    receiver.On("OnLog",
                [](const std::string& line) { engine::EngineLog::Info(engine::LoggableText(line)); });
  });
  config.Call("setLogReceiver", kAdjustLogObject);
  engine::AndroidJavaClass(kAdjustClass).CallStatic("onCreate", config);
}

void SDKManager::AdjustTrack(const std::string& token) {
  engine::AndroidJavaClass(kAdjustClass)
      .CallStatic("trackEvent", engine::AndroidJavaObject("com.adjust.sdk.AdjustEvent", token));
  engine::EngineLog::Info("Adjust埋点:" + token);
}

}  // namespace quarle
