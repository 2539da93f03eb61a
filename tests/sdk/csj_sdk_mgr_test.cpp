// CSJ rewarded video ads: the manager's start, loading and showing through the ad SDK, and
// the listener's reports turned into the hot-fix code's ad callbacks.

#include <gtest/gtest.h>

#include "build_settings.h"
#include "engine/android/java_call_log.h"
#include "engine/android/native_messages.h"
#include "sdk/sdk_services.h"
#include "shell/edition_seam.h"
#include "tests/sdk/sdk_service_cases.h"
#include "tests/support/hostile_input.h"

namespace quarle::testing {
namespace {

using engine::JavaCallLog;
using engine::LogType;
using engine::SimulatedDevice;

// Report plays the part of the ad SDK: it sends a message to the listener object by name and steps
// one frame so that it is handled before the caller checks. The listener must exist first, which
// is why the tests call LoadAd before reporting.
class CsjTest : public SdkTest {
 protected:
  void Report(const std::string& handler, const std::string& text) {
    engine::NativeMessages::Send(CSJSdkMgr::kListenerObject, handler, text);
    Frames(1);
  }
};

TEST_F(CsjTest, OneManagerStartsTheAdSdkOnceWithTheBuildsAppId) {
  testing_seams::OverridePlatformType(EPlatformType::OWN_TAPTAP);
  SDKManager::Initilize();
  CSJSdkMgr& first = CSJSdkMgr::Instance();
  EXPECT_EQ(&CSJSdkMgr::Instance(), &first);
  first.InitSdk();
  const auto inits = JavaCallLog::CallsOf("init", CSJSdkMgr::kSdkClass);
  // The count covers Initilize, both Instance calls and the explicit InitSdk together, so a second
  // start from any of them fails here.
  ASSERT_EQ(inits.size(), 1u);
  EXPECT_EQ(inits[0].args.at(0), engine::JavaValue(SDKManager::CurrentActivity()));
  EXPECT_EQ(inits[0].args.at(1), engine::JavaValue(build::CSJ_APP_ID));
}

TEST_F(CsjTest, LoadingAndShowingAskTheSdkToReportToTheListener) {
  CSJSdkMgr::Instance().LoadAd();
  CSJSdkMgr::Instance().ShowExpressRewardAd("953061578");
  const auto loads = JavaCallLog::CallsOf("load", CSJSdkMgr::kRewardVideoClass);
  const auto shows = JavaCallLog::CallsOf("show", CSJSdkMgr::kRewardVideoClass);
  ASSERT_EQ(loads.size(), 1u);
  ASSERT_EQ(shows.size(), 1u);
  // Loading takes the ad unit from the build settings, while showing uses the identifier handed in
  // by the caller. Both name the listener object, the address to which the SDK sends its reports.
  EXPECT_EQ(loads[0].args, (engine::JavaArgs{build::CSJ_REWARD_UNIT_ID, "CSJAdListener"}));
  EXPECT_EQ(shows[0].args, (engine::JavaArgs{"953061578", "CSJAdListener"}));
  // The whole list is compared, so LoadAd must not add an information line of its own.
  EXPECT_EQ(log.Lines(LogType::Info), std::vector<std::string>{"CSJSdkMgr ShowExpressRewardAd"});
  engine::GameObject* listener = engine::GameObject::Find("CSJAdListener");
  ASSERT_NE(listener, nullptr);
  // Loading an empty scene would remove an ordinary object. Finding the same pointer afterwards
  // shows that the listener was kept, not made again.
  player.scene().Load({{"name", "Next"}, {"objects", nlohmann::json::array()}});
  EXPECT_EQ(engine::GameObject::Find("CSJAdListener"), listener) << "kept across scene loads";
}

TEST_F(CsjTest, EachListenerReportReachesItsCallbackAndLogsItsLine) {
  CSJSdkMgr::Instance().LoadAd();  // makes the listener
  for (const CsjCase& c : CsjListenerCases()) {
    SCOPED_TRACE(c.label);
    // Callbacks and log are emptied for each row, because both are compared whole.
    calls.clear();
    log.Clear();
    Report(c.handler, c.text);
    EXPECT_EQ(calls, c.expected);
    // The opposite level is checked as well, so a failure logged as information, or an ordinary
    // event logged as an error, does not pass.
    const auto other = c.severity == LogType::Info ? LogType::Error : LogType::Info;
    // An empty logLine in a case means that no line is expected at this level, not an empty line.
    EXPECT_EQ(log.Lines(c.severity),
              c.logLine.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.logLine});
    EXPECT_TRUE(log.Lines(other).empty()) << AllLines();
  }
}

TEST_F(CsjTest, AReportThatCannotBeReadIsDroppedWithTheReason) {
  CSJSdkMgr::Instance().LoadAd();
  // A value written back as text would recurse once per level: refused while parsed.
  const std::string deep = R"({"code":1,"message":)" + NestedArrays(200000) + "}";
  // Each row holds the handler, the text sent and a fragment of the expected reason. Numbers are
  // not converted or rounded: the text "3" and 1.5 are refused, and so is 3000000000, which is
  // above the 32-bit limit of 2147483647.
  const std::tuple<const char*, std::string, const char*> cases[] = {
      {"OnVideoError", "decoder failed", "CSJAdListener.OnVideoError: [json.exception.parse_error"},
      {"OnVideoError", R"({"errCode":"3","errMsg":"m"})", "member 'errCode' is not a 32-bit integer: \"3\""},
      {"OnAdShowFailed", R"({"errcode":3000000000,"errorMsg":"m"})",
       "member 'errcode' is not a 32-bit integer"},
      {"OnViewRenderFail", R"({"code":1.5,"message":"m"})", "is not a 32-bit integer: 1.5"},
      {"OnAdShow", R"({"ecpm":"1"})", "key 'ritID' not found"},
      {"OnRewardVerify", "yes", "CSJAdListener.OnRewardVerify: expected true or false, got 'yes'"},
      {"OnViewRenderFail", R"(["code",5])", "expected a JSON object"},
      {"OnViewRenderFail", deep, "nested deeper than 64 levels"},
  };
  for (const auto& [handler, text, reason] : cases) {
    // The label is cut to 40 characters because the deeply nested text would otherwise flood the
    // output.
    SCOPED_TRACE(text.substr(0, 40));
    calls.clear();
    log.Clear();
    Report(handler, text);
    EXPECT_TRUE(calls.empty());
    // Exactly one error is wanted, and the assertion also protects the index into the list on the
    // next line.
    ASSERT_EQ(log.Lines(LogType::Error).size(), 1u) << AllLines();
    EXPECT_NE(log.Lines(LogType::Error)[0].find(reason), std::string::npos) << log.Lines(LogType::Error)[0];
  }
}

TEST_F(CsjTest, EventsBeforeTheHotFixHostExistsAreDroppedWithoutError) {
  testing_seams::ReplaceHotFixHost(nullptr);
  CSJSdkMgr::Instance().LoadAd();
  // Cases of error severity are left out: they expect an error line of their own, which would
  // break the check that no error is logged.
  for (const CsjCase& c : CsjListenerCases())
    if (c.severity == LogType::Info) Report(c.handler, c.text);
  EXPECT_TRUE(log.Lines(LogType::Error).empty()) << AllLines();
  EXPECT_TRUE(log.Lines(LogType::Warning).empty()) << AllLines();
}

// Here the reports come from the simulated phone instead of being sent by the test, so requests
// and answers are tried together.
TEST_F(CsjTest, AWorkingPhoneFillsTheAdAndPlaysItToItsReward) {
  SimulatedDevice::SetWorkingPhone(true);
  CSJSdkMgr::Instance().LoadAd();
  // The frame lets the answers to the load arrive before the ad is shown.
  Frames(1);
  CSJSdkMgr::Instance().ShowExpressRewardAd("953061578");
  Frames(1);
  // One comparison fixes the order: two loading reports, then shown, completed, rewarded and
  // closed.
  EXPECT_EQ(calls, (std::vector<HotFixCall>{{"AdLoadCallBack", {"OnRewardVideoAdLoad"}},
                                            {"AdLoadCallBack", {"OnRewardVideoCached"}},
                                            {"AdPlayCallBack", {"OnAdShow"}},
                                            {"AdPlayCallBack", {"OnVideoComplete"}},
                                            {"AdPlayCallBack", {"OnRewardVerifyTrue"}},
                                            {"AdPlayCallBack", {"OnAdClose"}}}));
}

}  // namespace
}  // namespace quarle::testing
