#pragma once
// The CSJ (Pangle) rewarded video ads: one plain manager for the process, created by
// SDKManager::Initilize on the TapTap edition or by the first Instance read. The hot-fix code
// loads an ad and shows it; the ad SDK reports its listener events as messages to the scene
// object "CSJAdListener", each turned into the listener operation of the same name, which
// hands the event to the hot-fix code's "AdLoadCallBack" or "AdPlayCallBack". The manager
// keeps no ad state: every event is forwarded as it comes. Main thread.
//   CSJSdkMgr::Instance().LoadAd();                          // AdLoadCallBack("OnRewardVideoAdLoad")
//   CSJSdkMgr::Instance().ShowExpressRewardAd("953061578");  // AdPlayCallBack("OnAdShow"), ...

#include <cstdint>
#include <memory>
#include <string>

namespace quarle {

class CSJSdkMgr {
 public:
  static constexpr const char* kListenerObject = "CSJAdListener";
  // The ad SDK's Java classes: its start and its rewarded-video plugin.
  static constexpr const char* kSdkClass = "com.bytedance.sdk.openadsdk.TTAdSdk";
  static constexpr const char* kRewardVideoClass = "com.bytedance.sdk.openadsdk.unity.RewardVideoAd";

  static CSJSdkMgr& Instance();

  // Starts the ad SDK with the build's app id; made by the first Instance read, later calls
  // do nothing.
  void InitSdk();
  // Loads a rewarded video of the build's rewarded unit.
  void LoadAd();
  // Shows the loaded rewarded video of `unitId`.
  void ShowExpressRewardAd(const std::string& unitId);
  // "name"(str) on the hot-fix code, or nothing while its host does not exist.
  void CallHotFix(const std::string& name, const std::string& str);

  // The ad's listener events.
  void OnError();
  void OnRewardVideoCached();
  void OnRewardVideoAdLoad();
  void OnRewardAdLoading();
  void OnViewRenderFail(std::int32_t code, const std::string& message);
  void OnRewardVerifyFail();
  void OnAdShow(const std::string& ecpm, const std::string& ritID, const std::string& adnType);
  void OnAdVideoBarClick();
  void OnAdClose();
  void OnVideoSkip();
  void OnVideoComplete();
  void OnVideoError(std::int32_t errCode, const std::string& errMsg);
  void OnRewardVerify(bool rewardVerify);
  void OnWaterfallRitFillFail(const std::string& fillFailMessageInfo);
  void OnAdShowFailed(std::int32_t errcode, const std::string& errorMsg);

  // Back to no manager, as a process starts.
  static void ResetForTests();

 private:
  CSJSdkMgr() = default;
  // The "CSJAdListener" object the SDK reports to, made when first needed.
  static void EnsureListener();

  bool sdkStarted_ = false;
  static inline std::unique_ptr<CSJSdkMgr> _instance;
};

}  // namespace quarle
