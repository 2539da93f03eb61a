// The sample's SDK scripts (samples/demo/scripts/) played through `quarle play` with their
// helper: each flow reaches the sample's hot-fix callbacks as the script answers it, and no
// run writes a credential, token or receipt to its log.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "build_settings.h"
#include "engine/android/simulated_device.h"
#include "tests/app/quarle_process.h"
#include "tests/support/test_support.h"

namespace quarle::testing {
namespace {

QuarleResult PlayScript(const std::string& script) {
  return RunCommand((SourceDir() / "samples" / "demo" / "scripts" / "play.sh").string() + " " +
                    BuildDir().string() + " " + script + " --fps 200");
}

// The first of `lines` not found after the one before it, or "" when all are there in order.
std::string MissingInOrder(const std::string& output, const std::vector<std::string>& lines) {
  std::size_t at = 0;
  for (const std::string& line : lines) {
    at = output.find(line, at);
    if (at == std::string::npos) return line;
    at += line.size();
  }
  return "";
}

// What no log may hold: the build's SDK credentials and what the phone's SDKs hand out.
void ExpectNoSecrets(const QuarleResult& r) {
  for (const char* secret : {build::TAPTAP_CLIENT_ID, build::TAPTAP_CLIENT_TOKEN, build::TAPTAP_SERVER_URL,
                             build::THINKINGDATA_APP_ID, build::THINKINGDATA_SERVER_URL,
                             build::ADJUST_APP_TOKEN, engine::SimulatedDevice::kSecretPrefix})
    EXPECT_EQ(r.output.find(secret), std::string::npos) << secret << " is in the log:\n" << r.output;
}

struct ScriptCase {
  const char* script;
  std::vector<std::string> inOrder;  // log fragments, each after the one before
  std::vector<std::string> absent;
};

constexpr const char* kGoogleAd = "SdkTour: a Google rewarded video";
constexpr const char* kCsjAd = "SdkTour: a CSJ rewarded video";

TEST(SdkScriptsTest, EachScriptedFlowReachesTheHotFixCallbacksItAnswers) {
  const std::vector<ScriptCase> cases = {
      {"purchase-succeeds.script",
       {"请求购买-----主工程代码  id:gems_60",
        R"(购买成功-----主工程代码  id:{"orderId":"GPA.3301-0001-0001","productId":"gems_60","purchaseState":0,"purchaseToken":"***"})",
        "ILRMainCall.pay_success:, order GPA.3301-0001-0001, product gems_60", kGoogleAd},
       {"pay_failure", "pay_cancel"}},
      {"purchase-fails.script",
       {"购买失败-----主工程代码  id:gems_60", "购买失败-----主工程代码  失败类型:3",
        "ILRMainCall.pay_failure:, gems_60", kGoogleAd},
       {"pay_success", "pay_cancel"}},
      {"purchase-cancelled.script",
       {"购买取消-----主工程代码  id:gems_60   user_cancelled", "ILRMainCall.pay_cancel:, user_cancelled",
        kGoogleAd},
       {"pay_success", "pay_failure"}},
      {"google-rewarded-ad.script",
       {kGoogleAd, "ILRMainCall.AdLoadCallBack:, OnRewardVideoAdLoad\n",
        "ILRMainCall.AdPlayCallBack:, OnAdShow rewarded_video\n",
        "ILRMainCall.AdPlayCallBack:, OnAdVideoBarClick\n", "ILRMainCall.AdPlayCallBack:, OnVideoComplete\n",
        "ILRMainCall.AdPlayCallBack:, OnRewardVerifyTrue\n", "ILRMainCall.AdPlayCallBack:, OnAdClose\n",
        kCsjAd},
       {}},
      // The CSJ show passes the event alone; a skipped video earns nothing.
      {"csj-rewarded-ad.script",
       {kCsjAd, "ILRMainCall.AdLoadCallBack:, OnRewardVideoAdLoad\n", "CSJSdkMgr ShowExpressRewardAd",
        "ILRMainCall.AdLoadCallBack:, OnRewardVideoCached\n", "ILRMainCall.AdPlayCallBack:, OnAdShow\n",
        "ILRMainCall.AdPlayCallBack:, OnVideoSkip\n", "CSJSdkMgr rewardVideoAd verify:False",
        "ILRMainCall.AdPlayCallBack:, OnRewardVerifyFalse\n", "ILRMainCall.AdPlayCallBack:, OnAdClose\n",
        "SdkTour: done"},
       {}},
      {"taptap-login-cancelled.script",
       {"SdkTour: TapTap login, attempt, 1", "encounter exception:80002 message:用户取消了登录", "登录取消",
        "ILRMainCall.TaptapLoginCallBack:, False 登录取消", "SdkTour: TapTap login, attempt, 2",
        "TapTap 登录成功",
        R"(ILRMainCall.TaptapLoginCallBack:, True {"name":"Lin","openid":"tap-open-17","unionid":"tap-union-17"})",
        "SdkTour: the store"},
       {"attempt, 3"}},
  };
  for (const ScriptCase& c : cases) {
    SCOPED_TRACE(c.script);
    const QuarleResult r = PlayScript(c.script);
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(MissingInOrder(r.output, c.inOrder), "") << r.output;
    for (const std::string& absent : c.absent) EXPECT_EQ(r.output.find(absent), std::string::npos) << absent;
    EXPECT_NE(r.output.find("SdkTour: done"), std::string::npos) << "the tour went to its end";
    EXPECT_EQ(r.Count("ILRInvokeError:"), 0) << r.output;
    ExpectNoSecrets(r);
  }
}

// Without answers the phone is a working one: it signs in, sells and plays both ads.
TEST(SdkScriptsTest, AFullLoginAndPayRunOfAWorkingPhoneLogsNoSecret) {
  TempDir dir;
  const QuarleResult r =
      PlayScript(dir.Write("quit.script", "# the phone answers everything\n120 quit\n").string());
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(
      MissingInOrder(r.output, {"ILRMainCall.TaptapLoginCallBack:, True {", "\"name\":\"Quarle Player\"",
                                "ResumerTour: TapTap moments answered, 20000 3",
                                "ILRMainCall.pay_success:, order GPA.3301-7710-1001, product gems_60",
                                "ILRMainCall.AdPlayCallBack:, OnRewardVerifyTrue",
                                "CSJSdkMgr rewardVideoAd verify:True", "SdkTour: done"}),
      "")
      << r.output;
  ExpectNoSecrets(r);
}

}  // namespace
}  // namespace quarle::testing
