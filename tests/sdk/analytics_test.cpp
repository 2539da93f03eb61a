// ThinkingData and Adjust: their starts with the build's configuration and the game's events;
// the Lumaro publisher's reports, which do nothing in this edition.

#include <gtest/gtest.h>

#include "build_settings.h"
#include "engine/android/android_java_class.h"
#include "engine/android/java_call_log.h"
#include "engine/core/game_object.h"
#include "sdk/lumaro_sdk.h"
#include "sdk/thinking_analytics_api.h"
#include "shell/edition_seam.h"
#include "tests/sdk/sdk_test_fixture.h"

namespace quarle::testing {
namespace {

using engine::AndroidJavaObject;
using engine::JavaArgs;
using engine::JavaCallLog;
using engine::LogType;

constexpr const char* kThinking = ThinkingAnalyticsAPI::kSdkClass;

// The JSON text of an org.json.JSONObject argument.
std::string JsonOf(const engine::JavaValue& value) {
  // The Java object is compared through its own toString, so the order of the members counts as
  // well as their values.
  return AndroidJavaObject(value.AsObject()).Call<std::string>("toString");
}

// The inherited fixture supplies the log, the recorded hot-fix calls and frame stepping. What the
// SDKs were asked to do is read from JavaCallLog.
class AnalyticsTest : public SdkTest {
 protected:
  void StartOnTapTap() {
    // Platform and channel are set before Initilize, since the start itself hands the channel's
    // name to the analytics SDK.
    testing_seams::OverridePlatformType(EPlatformType::OWN_TAPTAP);
    AppSetting::channel = std::make_shared<GameChannel>(GameChannel::Taptap());
    SDKManager::Initilize();
  }
};

TEST_F(AnalyticsTest, ThinkingDataStartsOnItsObjectWithTheProjectAndTheChannelOnItsOwnEvents) {
  StartOnTapTap();
  engine::GameObject* holder = engine::GameObject::Find("ThinkingAnalytics");
  ASSERT_NE(holder, nullptr);
  EXPECT_NE(holder->GetComponent<ThinkingAnalyticsAPI>(), nullptr);
  EXPECT_EQ(
      JavaCallLog::CallsOf("sharedInstance", kThinking).at(0).args,
      (JavaArgs{SDKManager::CurrentActivity(), build::THINKINGDATA_APP_ID, build::THINKINGDATA_SERVER_URL}));
  const auto autoTrack = JavaCallLog::CallsOf("enableAutoTrack", kThinking);
  ASSERT_EQ(autoTrack.size(), 1u);
  EXPECT_EQ(autoTrack[0].args.at(0), engine::JavaValue(33));
  // The channel travels as a property of the automatic events, not as an argument of
  // sharedInstance.
  EXPECT_EQ(JsonOf(autoTrack[0].args.at(1)), R"({"channel":"Taptap"})");
  EXPECT_EQ(JavaCallLog::CallsOf("enableTrackLog", kThinking).at(0).args, JavaArgs{false});
  // No class is given here, so the count takes in sharedInstance on other classes too.
  EXPECT_EQ(JavaCallLog::CallsOf("sharedInstance").size(), 1u) << "analytics starts once";
}

TEST_F(AnalyticsTest, ThinkingTrackRecordsEventsAndTheAccountByType) {
  StartOnTapTap();
  // Drops the calls made by the start, so the indexes below begin with the first tracked event.
  JavaCallLog::Clear();
  // The ordered JSON type keeps members as they were inserted; a sorting one could change the
  // exact text expected below.
  SDKManager::ThinkingTrack(2, "level_up",
                            nlohmann::ordered_json{{"level", 7}, {"mode", "hard"}, {"vip", true}});
  SDKManager::ThinkingTrack(2, "app_share");
  SDKManager::ThinkingTrack(1, "player-42");
  SDKManager::ThinkingTrack(3, "ignored", nlohmann::ordered_json{{"x", 1}});
  SDKManager::ThinkingTrack(0, "ignored");
  const auto& c = JavaCallLog::Calls();
  // Five requests leave four calls: the first makes a JSONObject and then tracks, the second
  // tracks with the name alone, and type 1 becomes a login. Types 3 and 0 leave none, even when
  // properties are supplied.
  ASSERT_EQ(c.size(), 4u) << "the event, the bare event, the account; other types nothing";
  EXPECT_EQ(c[0].method, "<init>") << "the properties' JSONObject";
  EXPECT_EQ(c[1].method, "track");
  EXPECT_EQ(c[1].args.at(0), engine::JavaValue("level_up"));
  EXPECT_EQ(JsonOf(c[1].args.at(1)), R"({"level":7,"mode":"hard","vip":true})");
  EXPECT_EQ(c[2].method, "track");
  EXPECT_EQ(c[2].args, JavaArgs{"app_share"});
  EXPECT_EQ(c[3].method, "login");
  EXPECT_EQ(c[3].args, JavaArgs{"player-42"});
}

TEST_F(AnalyticsTest, EditionsWithoutAnalyticsIgnoreTheEvents) {
  testing_seams::OverridePlatformType(EPlatformType::OWN_GP);
  SDKManager::Initilize();
  // Only the Java calls are cleared. The log is kept, so the last check also requires that
  // Initilize logged nothing up to this point, with no frame stepped.
  JavaCallLog::Clear();
  SDKManager::ThinkingTrack(2, "level_up");
  EXPECT_TRUE(JavaCallLog::Calls().empty());
  EXPECT_TRUE(log.Entries().empty()) << AllLines();
}

// Covers the whole run from configuration to a tracked event, and compares the information lines
// as one ordered list.
TEST_F(AnalyticsTest, AdjustStartsInProductionWithVerboseLinesRoutedUnchanged) {
  testing_seams::OverridePlatformType(EPlatformType::OWN_GP);
  SDKManager::Initilize();
  const auto configs = JavaCallLog::CallsOf("<init>", "com.adjust.sdk.AdjustConfig");
  ASSERT_EQ(configs.size(), 1u);
  EXPECT_EQ(configs[0].args,
            (JavaArgs{SDKManager::CurrentActivity(), build::ADJUST_APP_TOKEN, "production"}));
  const auto levels = JavaCallLog::CallsOf("setLogLevel");
  ASSERT_EQ(levels.size(), 1u);
  // The level is a Java enum constant, so the expected value is read from the enum's static field
  // rather than written as a number or a text.
  EXPECT_EQ(levels[0].args.at(0),
            engine::JavaValue(
                engine::AndroidJavaClass("com.adjust.sdk.LogLevel").GetStatic<AndroidJavaObject>("VERBOSE")));
  EXPECT_EQ(JavaCallLog::CallsOf("onCreate", "com.adjust.sdk.Adjust").size(), 1u);
  // A frame is stepped after the start and another after the event, so that the SDK's lines are in
  // the log before it is compared. The start's two lines must come before the game's own line for
  // the event, and the SDK's two event lines after it.
  Frames(1);
  SDKManager::AdjustTrack("abc123");
  Frames(1);
  EXPECT_EQ(JavaCallLog::CallsOf("<init>", "com.adjust.sdk.AdjustEvent").at(0).args, JavaArgs{"abc123"});
  EXPECT_EQ(JavaCallLog::CallsOf("trackEvent").size(), 1u);
  EXPECT_EQ(
      log.Lines(LogType::Info),
      (std::vector<std::string>{
          "[Adjust]v: Log level: VERBOSE", "[Adjust]i: Adjust started in the production environment",
          "Adjust埋点:abc123", "[Adjust]v: Tracking event abc123", "[Adjust]i: Event tracked: abc123"}));
  // The token is passed to the SDK but must not appear in a log line, even with verbose output
  // turned on.
  EXPECT_EQ(AllLines().find(build::ADJUST_APP_TOKEN), std::string::npos);
}

TEST_F(AnalyticsTest, AnEventWithoutATokenIsLoggedAndDroppedInsteadOfThrownAtTheGame) {
  testing_seams::OverridePlatformType(EPlatformType::OWN_GP);
  SDKManager::Initilize();
  Frames(1);
  log.Clear();
  EXPECT_NO_THROW(SDKManager::AdjustTrack(""));
  SDKManager::AdjustTrack("abc123");
  Frames(1);
  EXPECT_EQ(log.Lines(LogType::Info),
            (std::vector<std::string>{"Adjust埋点:", "Adjust埋点:abc123", "[Adjust]e: Missing Event Token",
                                      "[Adjust]e: Event not initialized correctly",
                                      "[Adjust]v: Tracking event abc123", "[Adjust]i: Event tracked: abc123"}));
  EXPECT_EQ(JavaCallLog::CallsOf("trackEvent").size(), 2u) << "the SDK is handed both; it drops the empty one";
}

// Reports are made after Init on purpose: even then the flag stays false, and there is no Java
// call, no log entry and no hot-fix callback.
TEST_F(AnalyticsTest, PublisherReportsReturnAtOnceWithoutEffect) {
  LumaroSDK::Init();
  LumaroSDK::EventReportGameMatch();
  LumaroSDK::EventReportLevelStartPlay("1-1");
  LumaroSDK::EventReportLevelEndPlay("1-1", 1, 95);
  LumaroSDK::EventReportPayment("t1", "alipay", "CNY", "6.00");
  EXPECT_FALSE(LumaroSDK::isInitialized);
  EXPECT_TRUE(JavaCallLog::Calls().empty());
  EXPECT_TRUE(log.Entries().empty());
  EXPECT_TRUE(calls.empty());
}

}  // namespace
}  // namespace quarle::testing
