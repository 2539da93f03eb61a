/*
 * Holds two tables of SDK reports and scripts the simulated device from one of them. Each row
 * pairs what an SDK sends, a handler name plus a text, with the hot-fix callbacks and log lines
 * that must follow, so a test can loop over the rows and compare. A login row carries two reports,
 * and AnswerTapLogin registers both before the login starts. The tables are handed out by const
 * reference, so callers share them without being able to change them.
 */
#include "tests/sdk/sdk_service_cases.h"

namespace quarle::testing {

using engine::LogType;

// The label differs from the handler where one handler has two outcomes: OnRewardVerify with
// "true" must give OnRewardVerifyTrue and with "false" OnRewardVerifyFalse. The first four rows go
// to AdLoadCallBack and expect no log line; the others go to AdPlayCallBack and expect one. A row
// that leaves out the severity gets Info.
const std::vector<CsjCase>& CsjListenerCases() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid.
  static const std::vector<CsjCase> cases = {
      {"OnError", "OnError", "", {{"AdLoadCallBack", {"OnError"}}}, ""},
      {"OnRewardVideoCached", "OnRewardVideoCached", "", {{"AdLoadCallBack", {"OnRewardVideoCached"}}}, ""},
      {"OnRewardVideoAdLoad", "OnRewardVideoAdLoad", "", {{"AdLoadCallBack", {"OnRewardVideoAdLoad"}}}, ""},
      {"OnRewardAdLoading", "OnRewardAdLoading", "", {{"AdLoadCallBack", {"OnRewardAdLoading"}}}, ""},
      {"OnViewRenderFail",
       "OnViewRenderFail",
       R"({"code":5,"message":"template missing"})",
       {{"AdPlayCallBack", {"OnViewRenderFail"}}},
       "CSJSdkMgr OnViewRenderFail code5, message:template missing"},
      {"OnRewardVerifyFail",
       "OnRewardVerifyFail",
       "",
       {{"AdPlayCallBack", {"OnRewardVerifyFail"}}},
       "CSJSdkMgr OnRewardVerifyFail"},
      // The show event's values stay with the ad: the game hears of the show alone.
      {"OnAdShowWithoutItsValues",
       "OnAdShow",
       R"({"ecpm":"12.50","ritID":"953061578","adnType":"pangle"})",
       {{"AdPlayCallBack", {"OnAdShow"}}},
       "CSJSdkMgr rewardVideoAd show"},
      {"OnAdVideoBarClick",
       "OnAdVideoBarClick",
       "",
       {{"AdPlayCallBack", {"OnAdVideoBarClick"}}},
       "CSJSdkMgr rewardVideoAd bar click"},
      {"OnAdClose", "OnAdClose", "", {{"AdPlayCallBack", {"OnAdClose"}}}, "CSJSdkMgr rewardVideoAd close"},
      {"OnVideoSkip",
       "OnVideoSkip",
       "",
       {{"AdPlayCallBack", {"OnVideoSkip"}}},
       "CSJSdkMgr rewardVideoAd skip"},
      {"OnVideoComplete",
       "OnVideoComplete",
       "",
       {{"AdPlayCallBack", {"OnVideoComplete"}}},
       "CSJSdkMgr rewardVideoAd complete"},
      {"OnVideoErrorGoesToTheErrorLog",
       "OnVideoError",
       R"({"errCode":-3,"errMsg":"decoder failed"})",
       {{"AdPlayCallBack", {"OnVideoError"}}},
       "CSJSdkMgr rewardVideoAd errCode:-3, errMsg:decoder failed",
       LogType::Error},
      {"OnRewardVerifyTrue",
       "OnRewardVerify",
       "true",
       {{"AdPlayCallBack", {"OnRewardVerifyTrue"}}},
       "CSJSdkMgr rewardVideoAd verify:True"},
      {"OnRewardVerifyFalse",
       "OnRewardVerify",
       "false",
       {{"AdPlayCallBack", {"OnRewardVerifyFalse"}}},
       "CSJSdkMgr rewardVideoAd verify:False"},
      {"OnWaterfallRitFillFail",
       "OnWaterfallRitFillFail",
       "rit 953061578: no fill",
       {{"AdPlayCallBack", {"OnWaterfallRitFillFail"}}},
       "CSJSdkMgr rewardVideoAd...fillFailMessageInfo:rit 953061578: no fill"},
      {"OnAdShowFailed",
       "OnAdShowFailed",
       R"({"errcode":4,"errorMsg":"ad not ready"})",
       {{"AdPlayCallBack", {"OnAdShowFailed"}}},
       "CSJSdkMgr rewardVideoAd...OnAdShowFailed Errcode:4, errMsg:ad not ready"},
  };
  return cases;
}

namespace {
// Three of the four values share one marker prefix, so a single search of the log finds a leak of
// any of them.
constexpr const char* kToken =
    R"({"kid":"qsecret-kid","access_token":"qsecret-access","token_type":"mac","mac_key":"qsecret-mac"})";
// Rows expect this exact text in the callback and the log line, so the flow must pass it on
// without parsing and rewriting it.
constexpr const char* kProfile = R"({"name":"Lin","openid":"tap-open-17"})";
}  // namespace

// The cancelled row still scripts a good profile: a flow that went on after a cancel would show as
// an extra request and callback. Code 80002 means a cancel only inside a JSON object; the bare
// text "80002" in the last row is unreadable and the profile is still asked for.
const std::vector<TapLoginCase>& TapLoginCases() {
  // Info lines are compared whole and in order, while error texts need only contain their
  // fragment, one fragment for each error line.
  static const std::vector<TapLoginCase> cases = {
      {"LoggedInWithTheProfile",
       "OnLoginSuccess",
       kToken,
       "OnProfile",
       kProfile,
       true,
       {{"TaptapLoginCallBack", {"True", kProfile}}},
       {"TapTap 登录成功", std::string("登录成功 profile: ") + kProfile},
       {}},
      {"CancelledWithoutAskingForTheProfile",
       "OnLoginError",
       R"({"code":80002,"message":"用户取消了登录"})",
       "OnProfile",
       kProfile,
       false,
       {{"TaptapLoginCallBack", {"False", "登录取消"}}},
       {"encounter exception:80002 message:用户取消了登录", "登录取消"},
       {}},
      // Another TapTap error is logged and leaves the outcome to the profile.
      {"AnotherTapTapErrorStillFetchesTheProfile",
       "OnLoginError",
       R"({"code":40001,"message":"network timeout"})",
       "OnProfile",
       kProfile,
       true,
       {{"TaptapLoginCallBack", {"True", kProfile}}},
       {"encounter exception:40001 message:network timeout", std::string("登录成功 profile: ") + kProfile},
       {}},
      {"AnErrorOfAnotherKindIsNotLogged",
       "OnLoginException",
       "java.lang.IllegalStateException: login in progress",
       "OnProfile",
       kProfile,
       true,
       {{"TaptapLoginCallBack", {"True", kProfile}}},
       {std::string("登录成功 profile: ") + kProfile},
       {}},
      {"AProfileThatFailsEndsWithoutACallback",
       "OnLoginException",
       "java.net.UnknownHostException",
       "OnProfileError",
       "no access token: log in first",
       true,
       {},
       {},
       {"no access token: log in first"}},
      // A report that cannot be read is a failed login of unknown kind.
      {"AnUnreadableErrorIsAFailureOfAnotherKind",
       "OnLoginError",
       "80002",
       "OnProfileError",
       "no access token",
       true,
       {},
       {},
       {"TapTapSdk.OnLoginError: expected a JSON object", "no access token"}},
  };
  return cases;
}

// Call this before the login starts, on a device that was reset after the previous case. The
// profile answer stays unused when the flow never asks for the profile.
void AnswerTapLogin(const TapLoginCase& c) {
  // An answer names the receiving object, its handler and the text, so the row's handler decides
  // whether the login succeeds, fails or throws.
  engine::SimulatedDevice::AddAnswer(TapTapSdkMgr::kLoginClass, "login",
                                     {TapTapSdkMgr::kReceiverObject, c.loginHandler, c.loginText});
  engine::SimulatedDevice::AddAnswer(TapTapSdkMgr::kLoginClass, "fetchProfile",
                                     {TapTapSdkMgr::kReceiverObject, c.profileHandler, c.profileText});
}

}  // namespace quarle::testing
