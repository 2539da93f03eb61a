#include "sdk/csj_sdk_mgr.h"

#include "build_settings.h"
#include "engine/android/android_java_class.h"
#include "engine/log/engine_log.h"
#include "engine/log/loggable_text.h"
#include "sdk/hot_fix_callback.h"
#include "sdk/sdk_manager.h"

namespace quarle {

CSJSdkMgr& CSJSdkMgr::Instance() {
  if (!_instance) {
    _instance.reset(new CSJSdkMgr());
    // The instance is stored before the SDK starts, so an Instance call made during the start
    // finds this manager and does not create a second one.
    _instance->InitSdk();
  }
  return *_instance;
}

void CSJSdkMgr::InitSdk() {
  if (sdkStarted_) return;
  sdkStarted_ = true;
  engine::AndroidJavaClass(kSdkClass).CallStatic("init", SDKManager::CurrentActivity(), build::CSJ_APP_ID);
}

void CSJSdkMgr::LoadAd() {
  // Java gets the listener as a name, not as a reference, so the object has to exist before the
  // SDK can report to it.
  EnsureListener();
  engine::AndroidJavaClass(kRewardVideoClass).CallStatic("load", build::CSJ_REWARD_UNIT_ID, kListenerObject);
}

void CSJSdkMgr::ShowExpressRewardAd(const std::string& unitId) {
  engine::EngineLog::Info("CSJSdkMgr ShowExpressRewardAd");
  EnsureListener();
  // The unit is the caller's choice here, while LoadAd takes the build's rewarded unit.
  engine::AndroidJavaClass(kRewardVideoClass).CallStatic("show", unitId, kListenerObject);
}

// Ad events may come before the game's code is loaded; nothing would receive them then.
void CSJSdkMgr::CallHotFix(const std::string& name, const std::string& str) {
  // The braces make a list of one text, which selects the one-argument form of the hot-fix method.
  HotFixCallback::Call(name, {str});
}

void CSJSdkMgr::OnError() { CallHotFix("AdLoadCallBack", "OnError"); }
void CSJSdkMgr::OnRewardVideoCached() { CallHotFix("AdLoadCallBack", "OnRewardVideoCached"); }
void CSJSdkMgr::OnRewardVideoAdLoad() { CallHotFix("AdLoadCallBack", "OnRewardVideoAdLoad"); }
void CSJSdkMgr::OnRewardAdLoading() { CallHotFix("AdLoadCallBack", "OnRewardAdLoading"); }

void CSJSdkMgr::OnViewRenderFail(std::int32_t code, const std::string& message) {
  engine::EngineLog::Info("CSJSdkMgr OnViewRenderFail code" + std::to_string(code) +
                          ", message:" + engine::LoggableText(message));
  CallHotFix("AdPlayCallBack", "OnViewRenderFail");
}

void CSJSdkMgr::OnRewardVerifyFail() {
  engine::EngineLog::Info("CSJSdkMgr OnRewardVerifyFail");
  CallHotFix("AdPlayCallBack", "OnRewardVerifyFail");
}

// Unlike Google's, the CSJ show event passes no detail to the game.
void CSJSdkMgr::OnAdShow(const std::string& /*ecpm*/, const std::string& /*ritID*/,
                         const std::string& /*adnType*/) {
  engine::EngineLog::Info("CSJSdkMgr rewardVideoAd show");
  CallHotFix("AdPlayCallBack", "OnAdShow");
}

void CSJSdkMgr::OnAdVideoBarClick() {
  engine::EngineLog::Info("CSJSdkMgr rewardVideoAd bar click");
  CallHotFix("AdPlayCallBack", "OnAdVideoBarClick");
}

void CSJSdkMgr::OnAdClose() {
  engine::EngineLog::Info("CSJSdkMgr rewardVideoAd close");
  CallHotFix("AdPlayCallBack", "OnAdClose");
}

void CSJSdkMgr::OnVideoSkip() {
  engine::EngineLog::Info("CSJSdkMgr rewardVideoAd skip");
  CallHotFix("AdPlayCallBack", "OnVideoSkip");
}

void CSJSdkMgr::OnVideoComplete() {
  engine::EngineLog::Info("CSJSdkMgr rewardVideoAd complete");
  CallHotFix("AdPlayCallBack", "OnVideoComplete");
}

void CSJSdkMgr::OnVideoError(std::int32_t errCode, const std::string& errMsg) {
  engine::EngineLog::Error("CSJSdkMgr rewardVideoAd errCode:" + std::to_string(errCode) +
                           ", errMsg:" + engine::LoggableText(errMsg));
  CallHotFix("AdPlayCallBack", "OnVideoError");
}

void CSJSdkMgr::OnRewardVerify(bool rewardVerify) {
  engine::EngineLog::Info(std::string("CSJSdkMgr rewardVideoAd verify:") + (rewardVerify ? "True" : "False"));
  // The verdict travels in the event name, as the callback carries one text: true gives
  // "OnRewardVerifyTrue".
  CallHotFix("AdPlayCallBack", rewardVerify ? "OnRewardVerifyTrue" : "OnRewardVerifyFalse");
}

void CSJSdkMgr::OnWaterfallRitFillFail(const std::string& fillFailMessageInfo) {
  engine::EngineLog::Info("CSJSdkMgr rewardVideoAd...fillFailMessageInfo:" +
                          engine::LoggableText(fillFailMessageInfo));
  CallHotFix("AdPlayCallBack", "OnWaterfallRitFillFail");
}

void CSJSdkMgr::OnAdShowFailed(std::int32_t errcode, const std::string& errorMsg) {
  engine::EngineLog::Info("CSJSdkMgr rewardVideoAd...OnAdShowFailed Errcode:" + std::to_string(errcode) +
                          ", errMsg:" + engine::LoggableText(errorMsg));
  CallHotFix("AdPlayCallBack", "OnAdShowFailed");
}

// The started flag goes with the instance, so the next Instance call starts the SDK again.
void CSJSdkMgr::ResetForTests() { _instance.reset(); }

}  // namespace quarle
