// TapTap: the start with the build's client configuration, the login flow as the SDK reports
// it, TapDB and moments.

#include <gtest/gtest.h>

#include "build_settings.h"
#include "engine/android/android_java_object.h"
#include "engine/android/java_call_log.h"
#include "engine/android/native_messages.h"
#include "shell/mgr.h"
#include "tasks/c_task_mgr.h"
#include "tests/sdk/sdk_service_cases.h"

namespace quarle::testing {
namespace {

using engine::JavaArgs;
using engine::JavaCallLog;
using engine::LogType;
using engine::SimulatedDevice;

// The base constructor runs first, so the bridges are already reset when the task manager is
// installed in the global Mgr::Task.
class TapTapTest : public SdkTest {
 protected:
  TapTapTest() { Mgr::Task = CTaskMgr::Create(); }
  // Runs before the base destructor, so the global is cleared before the bridges are reset and the
  // player goes.
  ~TapTapTest() override { Mgr::Task = nullptr; }

  // "Class.method" of every call, the class without its package.
  static std::vector<std::string> Methods() {
    // The class name is cut after its last dot: "com.tds.moment.TapMoment" with method "init"
    // gives "TapMoment.init". Without a dot, rfind gives npos, adding 1 wraps it to 0 and the
    // whole name is kept.
    std::vector<std::string> out;
    for (const auto& call : JavaCallLog::Calls())
      out.push_back(call.className.substr(call.className.rfind('.') + 1) + "." + call.method);
    return out;
  }
  // Looks up by method name alone and takes the latest call. A name used by two classes, such as
  // "init", needs CallsOf with the class instead. A method that was not called gives empty
  // arguments, so a comparison fails rather than reading a missing entry.
  static JavaArgs ArgsOf(const char* method) {
    const auto found = JavaCallLog::CallsOf(method);
    return found.empty() ? JavaArgs{} : found.back().args;
  }
};

TEST_F(TapTapTest, TheFirstInstanceStartsTheSdkWithTheBuildsClientAndTapDb) {
  // Set before the first Instance call, because the start passes this version on to TapDB.
  player.device().version = "1.0.3";
  TapTapSdkMgr& manager = TapTapSdkMgr::Instance();
  // This second Instance call comes before the calls are listed, so starting the SDK again would
  // show up as repeated entries.
  EXPECT_EQ(&TapTapSdkMgr::Instance(), &manager);
  EXPECT_EQ(Methods(), (std::vector<std::string>{
                           "TapDBConfig.<init>", "TapDBConfig.setEnable", "TapDBConfig.setChannel",
                           "TapDBConfig.setGameVersion", "TapDBConfig.setAdvertiserIDCollectionEnabled",
                           "TapConfig$Builder.<init>", "TapConfig$Builder.withAppContext",
                           "TapConfig$Builder.withClientId", "TapConfig$Builder.withClientToken",
                           "TapConfig$Builder.withServerUrl", "TapConfig$Builder.withRegionType",
                           "TapConfig$Builder.withTapDBConfig", "TapConfig$Builder.build",
                           "TapBootstrap.init", "TapMoment.init", "TapMoment.setCallback"}))
      << "started once, in this order";
  const engine::JavaValue activity(SDKManager::CurrentActivity());
  EXPECT_EQ(ArgsOf("setEnable"), JavaArgs{true});
  EXPECT_EQ(ArgsOf("setChannel"), JavaArgs{"taptap"});
  EXPECT_EQ(ArgsOf("setGameVersion"), JavaArgs{"1.0.3"});
  EXPECT_EQ(ArgsOf("setAdvertiserIDCollectionEnabled"), JavaArgs{true});
  EXPECT_EQ(ArgsOf("withAppContext"), JavaArgs{activity});
  EXPECT_EQ(ArgsOf("withClientId"), JavaArgs{build::TAPTAP_CLIENT_ID});
  EXPECT_EQ(ArgsOf("withClientToken"), JavaArgs{build::TAPTAP_CLIENT_TOKEN});
  EXPECT_EQ(ArgsOf("withServerUrl"), JavaArgs{build::TAPTAP_SERVER_URL});
  EXPECT_EQ(ArgsOf("withRegionType"), JavaArgs{TapTapSdkMgr::kRegionMainlandChina});
  // The config object is made during the start and the test has no handle to it, so its class is
  // checked instead.
  EXPECT_EQ(ArgsOf("withTapDBConfig").at(0).ClassName(), "com.tds.common.entities.TapDBConfig");
  // TapBootstrap has an "init" too, so the class is named here.
  EXPECT_EQ(JavaCallLog::CallsOf("init", "com.tds.moment.TapMoment").at(0).args,
            (JavaArgs{activity, build::TAPTAP_CLIENT_ID}));
  EXPECT_EQ(ArgsOf("setCallback"), JavaArgs{"TapTapSdk"});
  EXPECT_TRUE(log.Entries().empty()) << AllLines();
}

// One manager instance serves all the rows, so state left behind by one login would disturb the
// next.
TEST_F(TapTapTest, EachLoginOutcomeEndsAsTheSdkReportsIt) {
  TapTapSdkMgr::Instance();
  for (const TapLoginCase& c : TapLoginCases()) {
    SCOPED_TRACE(c.label);
    // The call counts below are for one row, so they rely on this reset to start the recorded
    // calls afresh.
    SimulatedDevice::Reset();
    calls.clear();
    log.Clear();
    AnswerTapLogin(c);
    TapTapSdkMgr::Instance().TapTapLogin();
    // The profile can be requested only after the login's report has arrived, so the flow needs
    // more than one exchange with the device.
    Frames(3);
    EXPECT_EQ(calls, c.expected);
    EXPECT_EQ(JavaCallLog::CallsOf("login", TapTapSdkMgr::kLoginClass).size(), 1u);
    EXPECT_EQ(JavaCallLog::CallsOf("fetchProfile", TapTapSdkMgr::kLoginClass).size(),
              c.profileAsked ? 1u : 0u);
    EXPECT_EQ(log.Lines(LogType::Info), c.infoLines);
    const auto errors = log.Lines(LogType::Error);
    // Stops the test on a mismatch, since the loop below uses the same index for both lists.
    ASSERT_EQ(errors.size(), c.errorFragments.size()) << AllLines();
    for (std::size_t i = 0; i < errors.size(); ++i)
      EXPECT_NE(errors[i].find(c.errorFragments[i]), std::string::npos) << errors[i];
    // Searches lines of every severity for the marker in the token's values.
    EXPECT_EQ(AllLines().find("qsecret"), std::string::npos) << "the access token is never logged";
  }
}

TEST_F(TapTapTest, ACancelledLoginThenASuccessfulOneOnAWorkingPhone) {
  SimulatedDevice::SetWorkingPhone(true);
  // The final 1 limits this answer to one use: the first login is cancelled, and the second gets
  // the working phone's own reply.
  SimulatedDevice::AddAnswer(TapTapSdkMgr::kLoginClass, "login",
                             {"TapTapSdk", "OnLoginError", R"({"code":80002,"message":"cancel"})"}, 1);
  TapTapSdkMgr::Instance().TapTapLogin();
  // Lets the cancel arrive before the next login starts, so the two outcomes come in order.
  Frames(2);
  TapTapSdkMgr::Instance().TapTapLogin();
  Frames(3);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0], (HotFixCall{"TaptapLoginCallBack", {"False", "登录取消"}}));
  EXPECT_EQ(calls[1].args.at(0), "True");
  EXPECT_NE(calls[1].args.at(1).find("\"name\":\"Quarle Player\""), std::string::npos);
  EXPECT_EQ(AllLines().find(SimulatedDevice::kSecretPrefix), std::string::npos) << AllLines();
}

// The reports are sent straight to the receiver with no login under way. They must reach no
// callback, and each leaves one warning that names its handler but not its text.
TEST_F(TapTapTest, ReportsNobodyWaitsForAreDroppedWithAWarning) {
  TapTapSdkMgr::Instance();
  engine::NativeMessages::Send("TapTapSdk", "OnLoginSuccess", "{}");
  engine::NativeMessages::Send("TapTapSdk", "OnProfile", "{}");
  Frames(1);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(log.Lines(LogType::Warning),
            (std::vector<std::string>{"TapTapSdk.OnLoginSuccess: no request is waiting for it",
                                      "TapTapSdk.OnProfile: no request is waiting for it"}));
}

TEST_F(TapTapTest, TapDbGetsTheUserTheLevelAndChargesInYuanByAlipay) {
  TapTapSdkMgr::SetUser("u-9");
  TapTapSdkMgr::SetLevel(12);
  // The caller gives three values and five are recorded: the currency and the payment method are
  // added on the way.
  TapTapSdkMgr::OnCharge("o-1", "gems_60", 600);
  // 2 to the 40th is 1,099,511,627,776, far beyond 32 bits; cut to 32 bits it would become 0. The
  // shift starts from a 64-bit 1 because shifting a 32-bit int that far is undefined.
  TapTapSdkMgr::OnCharge("o-2", "vip", std::int64_t{1} << 40);
  const auto charges = JavaCallLog::CallsOf("onChargeSuccess", TapTapSdkMgr::kTapDBClass);
  ASSERT_EQ(charges.size(), 2u);
  EXPECT_EQ(charges[0].args, (JavaArgs{"o-1", "gems_60", std::int64_t{600}, "CNY", "alipay"}));
  EXPECT_EQ(charges[1].args, (JavaArgs{"o-2", "vip", std::int64_t{1} << 40, "CNY", "alipay"}));
  EXPECT_EQ(ArgsOf("setUser"), JavaArgs{"u-9"});
  EXPECT_EQ(ArgsOf("setLevel"), JavaArgs{12});
}

TEST_F(TapTapTest, MomentsEventsGoToTheCallbackInForceWhenTheyArrive) {
  std::vector<std::string> first, second;
  TapTapSdkMgr::Instance();
  SimulatedDevice::SetWorkingPhone(true);
  // This event is dropped, not kept for a later listener: the expected list below holds just one
  // "20000 3".
  TapTapSdkMgr::Instance().FetchMomentNotification();  // nobody listens yet
  Frames(1);
  TapTapSdkMgr::onTapMomentCallback = [&](std::int32_t code, const std::string& m) {
    first.push_back(std::to_string(code) + " " + m);
  };
  // The request is made while the first callback is set, but its event is delivered after the
  // second has replaced it, so the first must stay empty.
  TapTapSdkMgr::Instance().FetchMomentNotification();
  TapTapSdkMgr::onTapMomentCallback = [&](std::int32_t code, const std::string& m) {
    second.push_back(std::to_string(code) + " " + m);
  };
  Frames(1);  // the event arrives after the replacement
  TapTapSdkMgr::Instance().OpenMoment(2);
  Frames(1);
  // The code is a string where a number is needed, so the callback is not called and one error
  // names the member.
  engine::NativeMessages::Send("TapTapSdk", "OnMomentCallback", R"({"code":"many"})");
  Frames(1);
  EXPECT_TRUE(first.empty());
  EXPECT_EQ(second, (std::vector<std::string>{"20000 3", "30000 moment appeared"}));
  EXPECT_EQ(ArgsOf("open"), JavaArgs{2});
  ASSERT_EQ(log.Lines(LogType::Error).size(), 1u);
  EXPECT_NE(log.Lines(LogType::Error)[0].find("TapTapSdk.OnMomentCallback: member 'code'"),
            std::string::npos);
}

}  // namespace
}  // namespace quarle::testing
