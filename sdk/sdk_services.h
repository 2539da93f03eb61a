#pragma once
// The native SDK services that start with "SDKMgr", and which of them an edition runs. The
// platform type (fixed by the build) picks the ad network, attribution and analytics; the
// channel's source alone decides the maker's SDK, so one build serves the maker's channels
// and the others.

#include <functional>
#include <optional>
#include <vector>

#include "shell/e_platform_type.h"
#include "shell/game_channel.h"

namespace quarle {

namespace engine {
class GameObject;
}

enum class SdkService {
  CSJAds,             // the CSJ rewarded-video manager
  Adjust,             // Adjust attribution
  ThinkingAnalytics,  // ThinkingData analytics
  OrvaneSDK,          // the maker's own SDK, told the name of the object its callbacks go to
};

const char* SdkServiceName(SdkService service);

class SdkServices {
 public:
  // Starts one service; `sdkObject` is "SDKMgr".
  using Starter = std::function<void(engine::GameObject* sdkObject)>;

  // The services to start, in start order, each at most once. `source` is empty when no
  // channel has been selected.
  static std::vector<SdkService> For(EPlatformType platform, std::optional<GameChannel::Source> source);

  // Starts `service` with its starter; returns whether there was one to run.
  static bool Start(SdkService service, engine::GameObject* sdkObject);

  // Replaces the starter of a service (an empty one restores the built-in start). Tests
  // observe the starts with it.
  static void SetStarter(SdkService service, Starter starter);
};

}  // namespace quarle
