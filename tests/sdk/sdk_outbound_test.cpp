/*
 * Calls the static operations of SDKManager directly and checks what each sends out: the Java call
 * on the current activity, its arguments and the log lines. One table of operations runs twice,
 * with an activity and without; both runs expect the same lines, but only the first expects calls.
 * The remaining tests cover text answers, the product remembered by a purchase, errors raised by
 * the bridge, and the operations that make no Java call here, namely the iOS, clipboard and
 * publisher ones.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/android/android_java_exception.h"
#include "engine/android/java_call_log.h"
#include "tests/sdk/sdk_test_fixture.h"

namespace quarle::testing {
namespace {

using engine::JavaArgs;
using engine::JavaCallLog;
using engine::SimulatedDevice;

constexpr const char* kActivity = SimulatedDevice::kActivityClass;

// One operation and the trace it must leave. An empty logLines is a check too: the operation may
// then write no Info line.
struct OutboundCase {
  const char* operation;
  // A closure lets each row fix its own arguments and drop the result of operations that return
  // one, such as GetTestChannel.
  std::function<void()> call;
  // Can differ from the C++ name: GetTestChannel calls GetChannel, and Alipay calls AliPay.
  const char* javaMethod;
  JavaArgs args;
  std::vector<std::string> logLines;  // CLog texts, in order, after the time stamp
};

const std::vector<OutboundCase>& Cases() {
  // Built on the first call and then shared, so both table tests walk the same rows.
  static const std::vector<OutboundCase> cases = {
      {"GoogleLogin", [] { SDKManager::GoogleLogin(); }, "GoogleLogin", {}, {"GoogleLogin谷歌登录"}},
      {"GoogelSignout", [] { SDKManager::GoogelSignout(); }, "GoogleSignOut", {}, {"GoogleLogin谷歌登出"}},
      {"GoogleRevokeAccess",
       [] { SDKManager::GoogleRevokeAccess(); },
       "GoogleRevokeAccess",
       {},
       {"GoogleLogin谷歌断开账号"}},
      {"QueryAllSkuDetails",
       [] { SDKManager::QueryAllSkuDetails("gems,coins"); },
       "QueryAllSkuDetails",
       {"gems,coins"},
       {"Google支付查询所有商品信息, gems,coins"}},
      {"BuyProduct",
       [] { SDKManager::BuyProduct("p1"); },
       "GooglePay",
       {"p1"},
       {"BuyProduct谷歌支付p1", "请求购买-----主工程代码  id:p1"}},
      {"Alipay", [] { SDKManager::Alipay("order=1&sign=x"); }, "AliPay", {"order=1&sign=x"}, {}},
      {"WXpay",
       [] { SDKManager::WXpay(R"({"prepayid":"wx1"})"); },
       "WechatPay",
       {R"({"prepayid":"wx1"})"},
       {}},
      {"GetUniqueIdentificationCode",
       [] { SDKManager::GetUniqueIdentificationCode(); },
       "GetUniqueIdentificationCode",
       {},
       {"sdk GetUniqueIdentificationCode"}},
      {"RequestGoogleChanel",
       [] { SDKManager::RequestGoogleChanel(); },
       "RequestGoogleChanel",
       {},
       {"请求渠道消息RequestGoogleChanel"}},
      {"GetTestChannel", [] { SDKManager::GetTestChannel(); }, "GetChannel", {}, {}},
      {"LoadRewardedAd",
       [] { SDKManager::LoadRewardedAd(); },
       "LoadRewardedAd",
       {},
       {"谷歌广告 LoadRewardedAd"}},
      {"ShowRewardedVideo",
       [] { SDKManager::ShowRewardedVideo(); },
       "ShowRewardedVideo",
       {},
       {"谷歌广告 ShowRewardedVideo"}},
  };
  return cases;
}

// The log lines after their "[time]: " stamp.
std::vector<std::string> Unstamped(const engine::LogCapture& log) {
  std::vector<std::string> out;
  for (const auto& line : log.Lines(engine::LogType::Info)) {
    // The first "]: " ends the stamp and the + 3 skips its three characters: "[t]: GoogleLogin"
    // becomes "GoogleLogin". A later "]: " stays part of the text, and a line without a stamp is
    // kept whole.
    const auto stamp = line.find("]: ");
    out.push_back(stamp == std::string::npos ? line : line.substr(stamp + 3));
  }
  return out;
}

class OutboundTest : public SdkTest {};

TEST_F(OutboundTest, EachOperationCallsItsActivityMethodWithItsArgumentsAndLogs) {
  for (const OutboundCase& c : Cases()) {
    SCOPED_TRACE(c.operation);
    JavaCallLog::Clear();
    log.Clear();
    c.call();
    // An assertion, since the lines below read call 0. Exactly one call is allowed, so an extra
    // one fails the row as well.
    ASSERT_EQ(JavaCallLog::Calls().size(), 1u);
    const engine::JavaCall& call = JavaCallLog::Calls()[0];
    EXPECT_EQ(call.className, kActivity);
    EXPECT_FALSE(call.isStatic);
    EXPECT_EQ(call.method, c.javaMethod);
    EXPECT_EQ(call.args, c.args);
    EXPECT_EQ(Unstamped(log), c.logLines);
  }
}

TEST_F(OutboundTest, WithoutAnActivityNothingIsCalledTextQueriesGiveNoTextAndTheLinesStillAppear) {
  SimulatedDevice::SetCurrentActivity(nullptr);
  for (const OutboundCase& c : Cases()) {
    SCOPED_TRACE(c.operation);
    log.Clear();
    c.call();
    // The same lines as with an activity: an operation logs its request whether or not anyone
    // receives it.
    EXPECT_EQ(Unstamped(log), c.logLines);
  }
  // The loop never clears the Java call log, so this one check covers all the rows.
  EXPECT_TRUE(JavaCallLog::Calls().empty());
  EXPECT_EQ(SDKManager::GetUniqueIdentificationCode(), std::nullopt);
  EXPECT_EQ(SDKManager::GetTestChannel(), std::nullopt);
  // No method of this name is needed: without an activity nothing is looked up and the result is
  // 0. With an activity, an unknown name throws instead.
  EXPECT_EQ(SDKManager::CallJavaFunction<std::int32_t>("AnyNumber", {}), 0);
  EXPECT_TRUE(log.Lines(engine::LogType::Error).empty());
}

TEST_F(OutboundTest, TextQueriesReturnTheActivitysAnswer) {
  player.device().deviceId = "dev-77";
  player.device().testChannel = "huawei";
  EXPECT_EQ(SDKManager::GetUniqueIdentificationCode(), "dev-77");
  EXPECT_EQ(SDKManager::GetTestChannel(), "huawei");
  // Reaches the same Java method by its name, through the general call, and must give the same
  // text as GetTestChannel.
  EXPECT_EQ(SDKManager::CallJavaFunction<std::string>("GetChannel"), "huawei");
}

TEST_F(OutboundTest, BuyProductRemembersTheLastProductOnlyOnceTheStoreHasTheRequest) {
  SDKManager::BuyProduct("p1");
  SDKManager::BuyProduct("p2");
  EXPECT_EQ(SDKManager::m_BuyProductID, "p2") << "a second purchase overwrites the first";

  SimulatedDevice::SetCurrentActivity(nullptr);
  SDKManager::BuyProduct("p3");
  EXPECT_EQ(SDKManager::m_BuyProductID, "p3") << "no activity is no failure: the product is still recorded";

  // An activity without the store method: the request never reached a store.
  SimulatedDevice::SetCurrentActivity(engine::AndroidJavaObject("java.lang.Integer", 5));
  EXPECT_THROW(SDKManager::BuyProduct("p4"), engine::AndroidJavaException);
  // The product is recorded only after the Java call returns, so the exception leaves p3 in place.
  // Recorded earlier, a later failure message would report p4, which no store was asked for.
  EXPECT_EQ(SDKManager::m_BuyProductID, "p3");
}

TEST_F(OutboundTest, BridgeErrorsReachTheCaller) {
  EXPECT_THROW(SDKManager::CallJavaFunction("NoSuchMethod"), engine::AndroidJavaException);
  // "GooglePay" takes a text; a number does not match its signature.
  EXPECT_THROW(SDKManager::CallJavaFunction("GooglePay", {42}), engine::AndroidJavaException);
  // GetChannel exists, but it returns a text. The result type is part of the signature looked up,
  // so asking for an int finds no method.
  EXPECT_THROW(SDKManager::CallJavaFunction<std::int32_t>("GetChannel"), engine::AndroidJavaException);
}

TEST_F(OutboundTest, IosCallsOnlyWriteTheirErrorLine) {
  SDKManager::CallMethod("share", "p=1");
  EXPECT_EQ(SDKManager::CallReturnMethod("token", "q=2"), std::nullopt);
  // The lines carry the parameters only; the names "share" and "token" do not appear in them.
  EXPECT_EQ(log.Lines(engine::LogType::Error),
            (std::vector<std::string>{"CallIosMethod param:p=1", "CallIosNativeReturnMethod: param:q=2"}));
  EXPECT_TRUE(JavaCallLog::Calls().empty());
}

TEST_F(OutboundTest, CopyStrPutsTheTextOnTheClipboardWithoutANativeCall) {
  // Mixes ASCII with Chinese characters, so a loss in text conversion would show in the
  // comparison.
  SDKManager::CopyStr("QRL-7F3A 邀请码");
  EXPECT_EQ(engine::Clipboard::Text(), "QRL-7F3A 邀请码");
  // An empty text is copied like any other and replaces the earlier one; it is not skipped.
  SDKManager::CopyStr("");
  EXPECT_EQ(engine::Clipboard::Text(), "");
  EXPECT_TRUE(JavaCallLog::Calls().empty());
}

TEST_F(OutboundTest, PublisherOperationsDoNothingInThisEdition) {
  SDKManager::BrellingLogin();
  SDKManager::BrellingPay("o1", 600);
  SDKManager::BrellingEventTrack("level_up", {{"level", "3"}});
  SDKManager::BrellingUserSetTrack({{"vip", "1"}});
  EXPECT_TRUE(JavaCallLog::Calls().empty());
  // Looks at the entries without choosing a level, so these operations may not leave even an Info
  // line.
  EXPECT_TRUE(log.Entries().empty());
  EXPECT_TRUE(calls.empty());
}

}  // namespace
}  // namespace quarle::testing
