/*
 * Forwards the game's analytics events and account to the ThinkingData Java SDK.
 * StartThinkingAnalytics must run first, since it stores the shared Java instance that Track,
 * Login and EnableAutoTrack call on; EnableLog works on the class and needs no instance. Event
 * properties cross into Java as JSON text.
 */
#include "sdk/thinking_analytics_api.h"

#include "engine/android/android_java_class.h"
#include "engine/core/game_object.h"
#include "sdk/sdk_manager.h"

namespace quarle {
namespace {

// Java parses the dumped text back into an object: {{"level", 7}} travels as {"level":7}. dump
// throws when a string is not valid UTF-8.
engine::AndroidJavaObject JsonObject(const nlohmann::ordered_json& properties) {
  return engine::AndroidJavaObject("org.json.JSONObject", properties.dump());
}

}  // namespace

ThinkingAnalyticsAPI* ThinkingAnalyticsAPI::Instance() {
  engine::GameObject* holder = engine::GameObject::Find(kObjectName);
  return holder != nullptr ? holder->GetComponent<ThinkingAnalyticsAPI>() : nullptr;
}

void ThinkingAnalyticsAPI::StartThinkingAnalytics(const std::string& appId, const std::string& serverUrl) {
  instance_ = engine::AndroidJavaClass(kSdkClass).CallStatic<engine::AndroidJavaObject>(
      "sharedInstance", SDKManager::CurrentActivity(), appId, serverUrl);
}

void ThinkingAnalyticsAPI::EnableAutoTrack(std::int32_t events, const nlohmann::ordered_json& properties) {
  // The events value is a set of flags: APP_START | APP_INSTALL passes 1 + 32 = 33.
  instance_.Call("enableAutoTrack", events, JsonObject(properties));
}

void ThinkingAnalyticsAPI::EnableLog(bool enabled) {
  engine::AndroidJavaClass(kSdkClass).CallStatic("enableTrackLog", enabled);
}

void ThinkingAnalyticsAPI::Track(const std::string& eventName) { instance_.Call("track", eventName); }

void ThinkingAnalyticsAPI::Track(const std::string& eventName, const nlohmann::ordered_json& properties) {
  instance_.Call("track", eventName, JsonObject(properties));
}

void ThinkingAnalyticsAPI::Login(const std::string& accountId) { instance_.Call("login", accountId); }

}  // namespace quarle
