/*
 * Decides which native SDK services an edition starts, and runs the start of each. For turns the
 * platform type and the channel's source into an ordered list; Start then runs one service, taking
 * a replacement from the Overrides table when one is set and the BuiltIn lambda otherwise. The
 * table is process-wide and indexed by the enum's value, so SetStarter affects later Start calls.
 */
#include "sdk/sdk_services.h"

#include <array>

#include "sdk/csj_sdk_mgr.h"
#include "sdk/orvane_sdk.h"
#include "sdk/sdk_manager.h"

namespace quarle {
namespace {

// Must cover every SdkService enumerator, because the enum value indexes the array directly.
constexpr std::size_t kServiceCount = 4;

std::array<SdkServices::Starter, kServiceCount>& Overrides() {
  static std::array<SdkServices::Starter, kServiceCount> starters;
  return starters;
}

// The built-in start of each service.
SdkServices::Starter BuiltIn(SdkService service) {
  switch (service) {
    case SdkService::CSJAds:
      return [](engine::GameObject*) { CSJSdkMgr::Instance(); };
    case SdkService::Adjust:
      return [](engine::GameObject*) { SDKManager::AddJust(); };
    case SdkService::ThinkingAnalytics:
      return [](engine::GameObject*) { SDKManager::AddThinkingAnalytics(); };
    case SdkService::OrvaneSDK:
      return [](engine::GameObject* sdkObject) { OrvaneSDK::Init(*sdkObject); };
  }
  return nullptr;
}

bool StartsAnalytics(EPlatformType platform) {
  switch (platform) {
    case EPlatformType::OWN_WEBGL:
    case EPlatformType::OWN_LUMARO:
    case EPlatformType::OWN_TAPTAP:
    case EPlatformType::OWN_ORVANE:
    case EPlatformType::OWN_BRELLING:
      return true;
    case EPlatformType::AccountPwd:
    case EPlatformType::OWN_GP:
    case EPlatformType::OWN_IOS:
      return false;
  }
  return false;
}

}  // namespace

const char* SdkServiceName(SdkService service) {
  switch (service) {
    case SdkService::CSJAds:
      return "CSJAds";
    case SdkService::Adjust:
      return "Adjust";
    case SdkService::ThinkingAnalytics:
      return "ThinkingAnalytics";
    case SdkService::OrvaneSDK:
      return "OrvaneSDK";
  }
  return "?";
}

std::vector<SdkService> SdkServices::For(EPlatformType platform, std::optional<GameChannel::Source> source) {
  std::vector<SdkService> services;
  if (platform == EPlatformType::OWN_TAPTAP) services.push_back(SdkService::CSJAds);
  if (platform == EPlatformType::OWN_GP) services.push_back(SdkService::Adjust);
  if (StartsAnalytics(platform)) services.push_back(SdkService::ThinkingAnalytics);
  // An empty source compares unequal to ORVANE, so no selected channel means no maker's SDK.
  // OWN_TAPTAP with source ORVANE yields CSJAds, ThinkingAnalytics, OrvaneSDK.
  if (source == GameChannel::Source::ORVANE) services.push_back(SdkService::OrvaneSDK);
  return services;
}

bool SdkServices::Start(SdkService service, engine::GameObject* sdkObject) {
  const Starter& overridden = Overrides()[static_cast<std::size_t>(service)];
  // Takes a copy, so a starter that calls SetStarter for its own service does not destroy the
  // function being run.
  const Starter starter = overridden ? overridden : BuiltIn(service);
  if (!starter) return false;
  starter(sdkObject);
  return true;
}

void SdkServices::SetStarter(SdkService service, Starter starter) {
  Overrides()[static_cast<std::size_t>(service)] = std::move(starter);
}

}  // namespace quarle
