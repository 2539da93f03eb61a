// The managed CSJSdkMgr, TapTapSdkMgr, OrvaneSDK, LumaroSDK and the analytics, attribution
// and clipboard members of SDKManager, called from the C# fixture in the interpreter.

#include <gtest/gtest.h>

#include "build_settings.h"
#include "engine/android/android_java_object.h"
#include "engine/android/java_call_log.h"
#include "engine/android/native_messages.h"
#include "hotfix/ilr_helper.h"
#include "sdk/thinking_analytics_api.h"
#include "shell/mgr.h"
#include "tasks/c_task_mgr.h"
#include "tests/sdk/sdk_managed_fixture.h"

namespace quarle::testing {
namespace {

using engine::JavaArgs;
using engine::JavaCallLog;
using engine::SimulatedDevice;

// Adds what the service managers need beyond the bridge itself: the hot-fix registrations, the
// "SDKMgr" object and a task manager.
class ManagedServicesTest : public ManagedApiTest {
 protected:
  ManagedServicesTest() {
    ILRHelper::RegisterDelegateAdapters();
    ILRHelper::RegisterInternalCalls();  // scene objects, for the receiver of OrvaneSDK.Init
    SDKManager::Initilize();             // "SDKMgr", analytics and the CSJ manager of the TapTap edition
    Mgr::Task = CTaskMgr::Create();
  }
  // Mgr::Task is static and outlives the fixture, so it is set back to null for the tests that
  // follow.
  ~ManagedServicesTest() override { Mgr::Task = nullptr; }
  // Reads what the callbacks left in the managed ILRMainCall type. It has to ask the same domain
  // that ReceiverCall acts on, since each domain holds its own statics.
  std::string Received() const {
    return domain->FindType("HotFix_Quarle.ILRMainCall").FindMethod("Received", 0).Invoke().AsString();
  }
  // For receiver methods that are run for their effect; any result is dropped. The 0 is the
  // parameter count, so the method must take none.
  void ReceiverCall(const char* method) const {
    domain->FindType("HotFix_Quarle.ILRMainCall").FindMethod(method, 0).Invoke();
  }
};

struct ServiceCase {
  // Chooses the branch of the fixture's Run method. Its arguments are fixed in the C# code, so
  // args below has to agree with them.
  const char* operation;
  const char* javaClass;  // null: no Java call
  const char* javaMethod;
  JavaArgs args;
};

TEST_F(ManagedServicesTest, EachOperationReachesItsSdkWithItsArguments) {
  const char* tapDb = TapTapSdkMgr::kTapDBClass;
  const char* moment = TapTapSdkMgr::kMomentClass;
  const char* adapter = OrvaneSDK::kAdapterClass;
  // The expected values carry their Java type: the charge amount 600 is written as std::int64_t, a
  // long, while the level 12 and the 2 given to open are plain ints.
  const ServiceCase cases[] = {
      {"CSJLoadAd", CSJSdkMgr::kRewardVideoClass, "load", {build::CSJ_REWARD_UNIT_ID, "CSJAdListener"}},
      {"CSJShowExpressRewardAd", CSJSdkMgr::kRewardVideoClass, "show", {"953061578", "CSJAdListener"}},
      {"CSJInitSdk", nullptr, nullptr, {}},  // started with the manager
      {"TapTapLogin", TapTapSdkMgr::kLoginClass, "login", {"TapTapSdk"}},
      {"TapTapSetUser", tapDb, "setUser", {"u-9"}},
      {"TapTapSetLevel", tapDb, "setLevel", {12}},
      {"TapTapOnCharge", tapDb, "onChargeSuccess", {"o-1", "gems_60", std::int64_t{600}, "CNY", "alipay"}},
      {"TapTapFetchMomentNotification", moment, "fetchNotification", {}},
      {"TapTapOpenMoment", moment, "open", {2}},
      {"OrvaneInit", adapter, "init", {"OrvaneReceiver", false}},
      {"OrvaneLogin", adapter, "login", {}},
      {"OrvaneSwitchAccount", adapter, "switchAccount", {}},
      {"OrvanePayment",
       adapter,
       "payment",
       {R"({"money":600,"orderId":"o1","serverId":"s1","productName":"n","productDesc":"d"})"}},
      {"OrvaneShowToast", adapter, "showToast", {"copied"}},
      {"ThinkingTrackBare", ThinkingAnalyticsAPI::kSdkClass, "track", {"app_share"}},
      {"ThinkingLogin", ThinkingAnalyticsAPI::kSdkClass, "login", {"player-42"}},
      {"ThinkingOtherType", nullptr, nullptr, {}},
      {"Lumaro", nullptr, nullptr, {}},
  };
  // ExpectRunCalls allows exactly one Java call in a row, so a manager that started in the middle
  // of the table would add its own calls and fail that row.
  Query("SameManagers");  // both managers made, TapTap started, before the table
  for (const ServiceCase& c : cases) ExpectRunCalls(c.operation, c.javaClass, c.javaMethod, c.args);
  // The log is not cleared between rows, so the line of the OrvanePayment row can still be counted
  // here. The fragment stops after the amount.
  EXPECT_EQ(log.Count("call payment:{\"money\":600"), 1);
}

TEST_F(ManagedServicesTest, PropertiesOfEveryKindReachAnalyticsAndOthersAreRefused) {
  Call("Run", {"ThinkingTrackEvent"});
  const auto tracks = JavaCallLog::CallsOf("track");
  ASSERT_EQ(tracks.size(), 1u);
  EXPECT_EQ(tracks[0].args.at(0), engine::JavaValue("level_up"));
  // The second argument was logged as a Java object, so it is wrapped again and asked for its
  // text. The value of big is 1 << 40, beyond 32 bits, and none shows that a null property is kept
  // as null and not left out.
  EXPECT_EQ(engine::AndroidJavaObject(tracks[0].args.at(1).AsObject()).Call<std::string>("toString"),
            R"({"level":7,"big":1099511627776,"ratio":0.5,"vip":true,"mode":"hard","none":null})");
  // A value of an unsupported type ends the call with a managed exception that names both the
  // property and the type.
  EXPECT_EQ(
      Failure("TrackAnObject"),
      "System.ArgumentException: ThinkingTrack: property 'v' is a System.Version, which analytics cannot "
      "record");
}

TEST_F(ManagedServicesTest, TheClipboardMetadataAndManagersAnswerTheHotFixCode) {
  Call("Run", {"CopyStr"});
  EXPECT_EQ(engine::Clipboard::Text(), "QRL-7F3A");
  // The metadata holds 1203 as text, which the int query below has to turn into a number. The 7 in
  // its answer does not come from this map.
  player.device().metadata = {{"ORV_GAME_ID", "1203"}, {"ORV_APP_KEY", "k-abc"}};
  EXPECT_EQ(Query("ReadMetadataString"), "k-abc");
  EXPECT_EQ(Query("ReadMetadataInt"), "1203|7");
  EXPECT_EQ(Query("SameManagers"), "True|True");
  EXPECT_EQ(JavaCallLog::CallsOf("init", TapTapSdkMgr::kBootstrapClass).size(), 1u) << "TapTap started once";
}

TEST_F(ManagedServicesTest, AdjustTracksFromTheHotFixCodeAndSaysSo) {
  Call("Run", {"AdjustTrack"});
  EXPECT_EQ(JavaCallLog::CallsOf("<init>", "com.adjust.sdk.AdjustEvent").at(0).args, JavaArgs{"abc123"});
  EXPECT_EQ(JavaCallLog::CallsOf("trackEvent").size(), 1u);
  EXPECT_EQ(log.Count("Adjust埋点:abc123"), 1);
  // An event without a token reaches the SDK, which drops it; the game's code goes on.
  EXPECT_NO_THROW(Call("Run", {"AdjustTrackEmpty"}));
  EXPECT_EQ(JavaCallLog::CallsOf("trackEvent").size(), 2u);
  EXPECT_TRUE(log.Lines(engine::LogType::Error).empty()) << log.Lines(engine::LogType::Error).at(0);
}

TEST_F(ManagedServicesTest, TheMomentsCallbackOfTheHotFixCodeReceivesEachEvent) {
  // With the recording host gone, the result is read back from managed code through Received
  // instead of from calls.
  testing_seams::ReplaceHotFixHost(nullptr);
  SimulatedDevice::SetWorkingPhone(true);
  ReceiverCall("ListenToMoments");
  Call("Run", {"TapTapFetchMomentNotification"});
  // The event arrives with the frame, so Received is asked only after it.
  Frames(1);
  EXPECT_EQ(Received(), "moment(20000,3)");
  ReceiverCall("StopListeningToMoments");
  Call("Run", {"TapTapOpenMoment"});
  // The frame runs although nothing is expected, so that an event still on its way would show in
  // Received.
  Frames(1);
  EXPECT_EQ(Received(), "");
  // The native callback is static and outlives the domain, so it must not keep hold of a managed
  // delegate after listening stops.
  EXPECT_FALSE(TapTapSdkMgr::onTapMomentCallback);
}

}  // namespace
}  // namespace quarle::testing
