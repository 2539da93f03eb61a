#pragma once
// TapTap for the hot-fix code: the SDK's start, login, TapDB game analytics and moments (the
// in-game social feed). The first Instance read starts the SDK with the build's client id,
// token and server. The login runs as a task of its own: the SDK reports to the scene object
// "TapTapSdk", the flow continues on the main thread after each report, and it ends in the
// hot-fix code's "TaptapLoginCallBack"(success, text): the player's profile, or "登录取消"
// when the player cancelled. The access token never leaves the SDK's report. Main thread.
//   TapTapSdkMgr::Instance().TapTapLogin();  // later: TaptapLoginCallBack(True, {"name":...})
//   TapTapSdkMgr::onTapMomentCallback = [](std::int32_t code, const std::string& message) { ... };
//   TapTapSdkMgr::Instance().FetchMomentNotification();  // the count arrives as code 20000

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "tasks/c_task.h"

namespace quarle {

class SdkReceiver;

class TapTapSdkMgr {
 public:
  static constexpr const char* kReceiverObject = "TapTapSdk";
  // The SDK's Java classes: its start, the login plugin, moments and TapDB.
  static constexpr const char* kBootstrapClass = "com.tapsdk.bootstrap.TapBootstrap";
  static constexpr const char* kConfigBuilderClass = "com.tds.common.entities.TapConfig$Builder";
  static constexpr const char* kDbConfigClass = "com.tds.common.entities.TapDBConfig";
  static constexpr const char* kLoginClass = "com.taptap.sdk.unity.TapLoginBridge";
  static constexpr const char* kMomentClass = "com.tds.moment.TapMoment";
  static constexpr const char* kTapDBClass = "com.tds.tapdb.sdk.TapDB";
  // TapTap's error code of a login the player cancelled.
  static constexpr std::int32_t kLoginCancelled = 80002;
  // TapRegionType.CN: the mainland China service.
  static constexpr std::int32_t kRegionMainlandChina = 0;

  // The client's credentials and server, fixed by the build.
  static const std::string clientID;
  static const std::string clientToken;
  static const std::string serverUrl;

  // Every moments callback (code, message) goes to the function set here at that moment.
  static inline std::function<void(std::int32_t code, const std::string& message)> onTapMomentCallback;

  // Starts TapTap on the first read (errors of the start reach the caller, and the next read
  // tries again), then returns the single manager.
  static TapTapSdkMgr& Instance();

  // Starts the login flow and returns at once.
  void TapTapLogin();
  // TapDB: the player's user id, level and charges (in CNY, paid with Alipay).
  static void SetUser(const std::string& userId);
  static void SetLevel(std::int32_t level);
  static void OnCharge(const std::string& orderId, const std::string& product, std::int64_t amount);
  // Moments: asks for the notification count, which arrives through the moments callback.
  void FetchMomentNotification();
  // Moments: opens the moments page in `orientation`.
  void OpenMoment(std::int32_t orientation);

  // Back to no manager and no callback, as a process starts.
  static void ResetForTests();

 private:
  TapTapSdkMgr() = default;
  static void StartTapTap();
  // The "TapTapSdk" object the SDK reports to, made when first needed.
  static void EnsureReceiver();
  // The login and profile reports of the "TapTapSdk" object (tap_tap_login.cpp).
  static void DeclareLoginHandlers(SdkReceiver& receiver);
  static CTask<void> LoginFlow();
  static void ClearLoginWaits();

  static inline std::unique_ptr<TapTapSdkMgr> instance;
};

}  // namespace quarle
