// Google rewarded ads: loading and showing through the activity, and its reports, which
// reach the hot-fix code in the same two callbacks as the other ad network's.

#include "engine/log/engine_log.h"
#include "engine/log/loggable_text.h"
#include "sdk/hot_fix_callback.h"
#include "sdk/sdk_manager.h"
#include "shell/clog.h"

namespace quarle {

void SDKManager::LoadRewardedAd() {
  CLog::Log({"谷歌广告 LoadRewardedAd"});
  CallJavaFunction("LoadRewardedAd");
}

void SDKManager::ShowRewardedVideo() {
  CLog::Log({"谷歌广告 ShowRewardedVideo"});
  CallJavaFunction("ShowRewardedVideo");
}

void SDKManager::OnRewardVideoAdLoad(const std::string& str) {
  CLog::Log({"谷歌广告 OnRewardVideoAdLoad" + engine::LoggableText(str)});
  HotFixCallback::Call("AdLoadCallBack", {"OnRewardVideoAdLoad"});
}

// "OnRewardAdLoading" means a load is already under way; every other description is an error.
void SDKManager::OnRewardVideoError(const std::string& str) {
  CLog::Log({"谷歌广告 OnRewardVideoError" + engine::LoggableText(str)});
  HotFixCallback::Call("AdLoadCallBack", {str == "OnRewardAdLoading" ? "OnRewardAdLoading" : "OnError"});
}

void SDKManager::OnAdShow(const std::string& str) {
  engine::EngineLog::Info("谷歌广告 rewardVideoAd show" + engine::LoggableText(str));
  HotFixCallback::Call("AdPlayCallBack", {"OnAdShow", str});
}

void SDKManager::OnAdShowFailed(const std::string& errcode) {
  engine::EngineLog::Info("谷歌广告 rewardVideoAd...OnAdShowFailed Errcode:" + engine::LoggableText(errcode));
  HotFixCallback::Call("AdPlayCallBack", {"OnAdShowFailed", errcode});
}

void SDKManager::OnAdClose(const std::string& /*str*/) {
  engine::EngineLog::Info("谷歌广告 rewardVideoAd close");
  HotFixCallback::Call("AdPlayCallBack", {"OnAdClose"});
}

// Google only reports a verified reward; whatever the text says, it is a granted one.
void SDKManager::OnRewardVerify(const std::string& rewardVerify) {
  engine::EngineLog::Info("谷歌广告 rewardVideoAd verify:" + engine::LoggableText(rewardVerify));
  HotFixCallback::Call("AdPlayCallBack", {"OnRewardVerifyTrue"});
}

void SDKManager::OnAdVideoBarClick(const std::string& /*str*/) {
  engine::EngineLog::Info("谷歌广告 rewardVideoAd bar click");
  HotFixCallback::Call("AdPlayCallBack", {"OnAdVideoBarClick"});
}

void SDKManager::OnVideoSkip(const std::string& /*str*/) {
  engine::EngineLog::Info("谷歌广告 rewardVideoAd skip");
  HotFixCallback::Call("AdPlayCallBack", {"OnVideoSkip"});
}

void SDKManager::OnVideoComplete() {
  engine::EngineLog::Info("谷歌广告 rewardVideoAd complete");
  HotFixCallback::Call("AdPlayCallBack", {"OnVideoComplete"});
}

}  // namespace quarle
