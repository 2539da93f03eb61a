#pragma once
// ThinkingData's engine component, on the persistent object "ThinkingAnalytics": it starts
// the SDK's instance for the build's project and carries the game's events and account to it.
// SDKManager::AddThinkingAnalytics makes it; SDKManager::ThinkingTrack uses it. The SDK
// reports nothing back. Main thread.
//   ThinkingAnalyticsAPI::Instance()->Track("level_up", {{"level", 7}});

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/android/android_java_object.h"
#include "engine/core/component.h"

namespace quarle {

class ThinkingAnalyticsAPI final : public engine::Component {
 public:
  static constexpr const char* kObjectName = "ThinkingAnalytics";
  static constexpr const char* kSdkClass = "cn.thinkingdata.android.ThinkingAnalyticsSDK";
  // The events the SDK records by itself, as its flags.
  static constexpr std::int32_t APP_START = 1;
  static constexpr std::int32_t APP_INSTALL = 32;

  // The component on "ThinkingAnalytics", or null before analytics started.
  static ThinkingAnalyticsAPI* Instance();

  // Starts the SDK's instance of the project `appId`, reporting to `serverUrl`.
  void StartThinkingAnalytics(const std::string& appId, const std::string& serverUrl);
  // Lets the SDK record `events` by itself, each with `properties` added.
  void EnableAutoTrack(std::int32_t events, const nlohmann::ordered_json& properties);
  // The SDK's own log lines.
  static void EnableLog(bool enabled);

  void Track(const std::string& eventName);
  void Track(const std::string& eventName, const nlohmann::ordered_json& properties);
  // The player's account id, under which later events are recorded.
  void Login(const std::string& accountId);

 private:
  engine::AndroidJavaObject instance_;  // the SDK's instance; null before the start
};

}  // namespace quarle
