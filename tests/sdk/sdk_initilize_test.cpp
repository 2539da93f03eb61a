/*
 * Checks which SDK services SDKManager::Initilize starts, by giving each service a starter that
 * records the start and the object handed to it. The table test sets a platform type and a
 * channel, initialises, compares the recorded order and destroys the object, so that the next row
 * begins without one. The other tests cover a repeated call, the name and lifetime of the "SDKMgr"
 * object, and the built-in starters, which are observed through the Java call log of the simulated
 * device instead of the recorder.
 */
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>

#include "engine/android/java_call_log.h"
#include "engine/android/message_handlers.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "sdk/sdk_services.h"
#include "tests/sdk/sdk_test_fixture.h"

namespace quarle::testing {
namespace {

// The constructor and destructor both walk this list. A service left out would keep its built-in
// starter and its start would go unrecorded.
constexpr SdkService kAllServices[] = {SdkService::CSJAds, SdkService::Adjust, SdkService::ThinkingAnalytics,
                                       SdkService::OrvaneSDK};

// Every service start is recorded, with the object the service was given.
class InitilizeTest : public SdkTest {
 protected:
  // The starters capture this and write into the members below, so they must not outlive the
  // fixture.
  InitilizeTest() {
    for (SdkService s : kAllServices)
      SdkServices::SetStarter(s, [this, s](engine::GameObject* holder) {
        started.push_back(s);
        receivers[s] = holder;
      });
  }
  ~InitilizeTest() override {
    // A null starter brings the built-in start back and leaves no lambda behind that points at a
    // destroyed fixture.
    for (SdkService s : kAllServices) SdkServices::SetStarter(s, nullptr);
  }
  // Puts a new channel object in place instead of changing the current one, so no field set
  // earlier carries over.
  void SelectChannel(GameChannel::Source source) {
    AppSetting::channel = std::make_shared<GameChannel>();
    AppSetting::channel->source = source;
  }

  std::vector<SdkService> started;
  // Keeps just the last holder for each service. A repeated start shows in started, not here.
  std::map<SdkService, engine::GameObject*> receivers;
};

struct EditionCase {
  const char* label;
  EPlatformType platform;
  std::optional<GameChannel::Source> source;  // none: no channel selected yet
  // Compared as a vector, so order counts: {Adjust, OrvaneSDK} fails if the maker's SDK starts
  // first.
  std::vector<SdkService> expected;
};

using S = SdkService;
using Src = GameChannel::Source;

// Rows with the same platform type differ only in the channel source, which isolates its effect:
// OWN_GP gives {Adjust} with GOOGLE and {Adjust, OrvaneSDK} with ORVANE.
const EditionCase kEditions[] = {
    {"TapTapRunsTheAdNetworkAndAnalyticsOnce",
     EPlatformType::OWN_TAPTAP,
     Src::TAPTAP,
     {S::CSJAds, S::ThinkingAnalytics}},
    {"GoogleRunsAttributionWithoutAnalytics", EPlatformType::OWN_GP, Src::GOOGLE, {S::Adjust}},
    {"IosOutsideTheMakersChannelsRunsNothing", EPlatformType::OWN_IOS, Src::IOS, {}},
    {"AccountPasswordRunsNothing", EPlatformType::AccountPwd, Src::TEST, {}},
    {"WebGl", EPlatformType::OWN_WEBGL, Src::WX_MINI_GAME, {S::ThinkingAnalytics}},
    {"Lumaro", EPlatformType::OWN_LUMARO, Src::TEST, {S::ThinkingAnalytics}},
    {"OrvaneEditionOnAnotherChannelSourceHasNoMakersSdk",
     EPlatformType::OWN_ORVANE,
     Src::GOOGLE,
     {S::ThinkingAnalytics}},
    {"Brelling", EPlatformType::OWN_BRELLING, Src::BRELLING, {S::ThinkingAnalytics}},
    // The channel alone decides the maker's SDK, whatever the edition.
    {"MakersChannelOnIos", EPlatformType::OWN_IOS, Src::ORVANE, {S::OrvaneSDK}},
    {"MakersChannelOnGoogle", EPlatformType::OWN_GP, Src::ORVANE, {S::Adjust, S::OrvaneSDK}},
    {"MakersChannelOnTheMakersEdition",
     EPlatformType::OWN_ORVANE,
     Src::ORVANE,
     {S::ThinkingAnalytics, S::OrvaneSDK}},
    {"NoChannelSelected", EPlatformType::OWN_TAPTAP, std::nullopt, {S::CSJAds, S::ThinkingAnalytics}},
};

TEST_F(InitilizeTest, StartsTheServicesOfThePlatformTypeAndTheChannelSource) {
  for (const EditionCase& c : kEditions) {
    SCOPED_TRACE(c.label);
    SDKManager::ResetForTests();
    started.clear();
    receivers.clear();
    // A row without a source has to run with a null channel, so the channel of the row before is
    // dropped first.
    AppSetting::channel.reset();
    if (c.source) SelectChannel(*c.source);
    // Platform type and channel must both be set before Initilize, which picks the services from
    // them.
    testing_seams::OverridePlatformType(c.platform);

    SDKManager::Initilize();
    EXPECT_EQ(started, c.expected);
    // Asked with count first, because operator[] would insert a null holder for a service that
    // never started.
    if (receivers.count(S::OrvaneSDK)) {
      EXPECT_EQ(receivers[S::OrvaneSDK], SDKManager::_instance->gameObject())
          << "the maker's SDK addresses its callbacks to SDKMgr";
    }
    // No frame runs between rows, so the object has to go at once. Otherwise the next Initilize
    // would find an instance and start nothing.
    engine::Object::DestroyImmediate(SDKManager::_instance->gameObject());  // the next case starts anew
  }
}

TEST_F(InitilizeTest, ASecondCallCreatesNoSecondObjectAndStartsNothingAgain) {
  testing_seams::OverridePlatformType(EPlatformType::OWN_TAPTAP);
  SelectChannel(Src::ORVANE);
  SDKManager::Initilize();
  SDKManager* first = SDKManager::_instance.Get();
  SDKManager::Initilize();

  EXPECT_EQ(SDKManager::_instance.Get(), first);
  // Three entries after two calls; a second start would have made six.
  EXPECT_EQ(started, (std::vector<S>{S::CSJAds, S::ThinkingAnalytics, S::OrvaneSDK}));
  int holders = 0;
  // The comparison adds 1 for each root of that name, so a second object would bring the sum to 2.
  for (const auto& root : player.scene().roots()) holders += root->name() == "SDKMgr";
  EXPECT_EQ(holders, 1);
}

TEST_F(InitilizeTest, TheObjectIsNamedForNativeMessagesAndSurvivesSceneLoads) {
  SDKManager::Initilize();
  engine::GameObject* holder = engine::GameObject::Find("SDKMgr");
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(holder->GetComponent<SDKManager>(), SDKManager::_instance.Get());
  // Loads a scene without objects. Finding the same pointer afterwards shows that the object was
  // kept, not created again.
  player.scene().Load({{"name", "Next"}, {"objects", nlohmann::json::array()}});
  EXPECT_EQ(engine::GameObject::Find("SDKMgr"), holder);
  // Native code names its handlers as text, so a renamed handler would still compile. This lookup
  // is what notices.
  for (const char* handler :
       {"OnSdkMessage", "login_success", "OnBuyFail", "OnVideoComplete", "SDKToBrundLog"})
    EXPECT_TRUE(engine::MessageHandlers::Has(SDKManager::_instance.Get(), handler)) << handler;
}

TEST_F(InitilizeTest, TheBuiltInServicesStartQuietlyOnTheDevice) {
  // Takes out the recorders the fixture installed, so the built-in starts run and leave their Java
  // calls in the log.
  for (SdkService s : kAllServices) SdkServices::SetStarter(s, nullptr);
  testing_seams::OverridePlatformType(EPlatformType::OWN_TAPTAP);
  SelectChannel(Src::ORVANE);
  SDKManager::Initilize();
  EXPECT_TRUE(SDKManager::_instance);
  // The ad SDK, analytics and the maker's SDK, each once; no attribution on this edition.
  EXPECT_EQ(engine::JavaCallLog::CallsOf("init", CSJSdkMgr::kSdkClass).size(), 1u);
  EXPECT_EQ(engine::JavaCallLog::CallsOf("sharedInstance").size(), 1u);
  EXPECT_EQ(engine::JavaCallLog::CallsOf("init", OrvaneSDK::kAdapterClass).size(), 1u);
  EXPECT_TRUE(engine::JavaCallLog::CallsOf("onCreate").empty());
  EXPECT_TRUE(log.Lines(engine::LogType::Error).empty()) << AllLines();
  EXPECT_TRUE(log.Lines(engine::LogType::Warning).empty()) << AllLines();
}

}  // namespace
}  // namespace quarle::testing
