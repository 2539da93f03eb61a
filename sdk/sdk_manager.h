#pragma once
// The bridge between the hot-fix code and the platform's native SDKs: the one component on
// the persistent scene object "SDKMgr". Outbound, its static operations call methods of the
// player's current Android activity by name; inbound, native code sends results to its
// handlers by name (or as one JSON message to OnSdkMessage), and each handler hands the
// result to a static method of the hot-fix callback class. Everything runs on the main
// thread: native messages are delivered by the frame pump.

#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <type_traits>

#include "engine/android/android_java_object.h"
#include "engine/core/component.h"
#include "engine/core/object_ref.h"
#include "ui/cutout_reader.h"

namespace quarle {

class SDKManager final : public engine::Component {
 public:
  static constexpr const char* kObjectName = "SDKMgr";
  // The engine player's Java class, whose static "currentActivity" is the game's activity.
  static constexpr const char* kPlayerClass = "com.unity3d.player.UnityPlayer";
  static inline const std::string METHOD_NAME = "method_name";
  static inline const std::string METHOD_PARAMS = "method_params";

  // The single component. Empty until Initilize, and again should its object ever be
  // destroyed (only a player's teardown does that), so nothing can reach a dead component.
  static inline engine::ObjectRef<SDKManager> _instance;
  // A flag for the hot-fix code; the framework never reads it.
  static inline bool haveAd = true;
  // Product id of the last BuyProduct; the failure and cancel handlers report it.
  static inline std::string m_BuyProductID;

  // Creates "SDKMgr" (kept across scene loads) and starts the SDK services of the edition
  // and the channel. Later calls do nothing while the object lives.
  static void Initilize();

  // The player's current Android activity ("currentActivity" of the player class), or a null
  // reference. The outside SDKs take it as their context.
  static engine::AndroidJavaObject CurrentActivity();

  // Calls the instance method `funcName` of the current activity; nothing without one.
  // Bridge errors (no such method, arguments of the wrong types) propagate.
  static void CallJavaFunction(const std::string& funcName, const engine::JavaArgs& parms = {});
  // The same, returning the method's result; without an activity, T's default.
  // std::optional<U> reads a U result and tells "no activity" (no text, no number) apart.
  template <typename T>
  static T CallJavaFunction(const std::string& funcName, const engine::JavaArgs& parms = {}) {
    const engine::AndroidJavaObject activity = CurrentActivity();
    if (activity.IsNull()) return T{};
    if constexpr (IsOptional<T>::value)
      return activity.Call<typename T::value_type>(funcName, parms);
    else
      return activity.Call<T>(funcName, parms);
  }
  // The iOS native calls; the Android edition only writes their line to the error log.
  static void CallMethod(const std::string& methodName, const std::string& param);
  static std::optional<std::string> CallReturnMethod(const std::string& methodName, const std::string& param);

  // Login, store and payment (outbound).
  static void GoogleLogin();
  static void GoogelSignout();
  static void GoogleRevokeAccess();
  static void QueryAllSkuDetails(const std::string& str);
  static void BuyProduct(const std::string& productID);
  static void Alipay(const std::string& orderInfo);
  static void WXpay(const std::string& pageObj);
  static std::optional<std::string> GetUniqueIdentificationCode();
  static void RequestGoogleChanel();
  static std::optional<std::string> GetTestChannel();
  // Puts `str` on the system clipboard.
  static void CopyStr(const std::string& str);
  // The display cutouts in screen pixels: the engine's list, or on Android 9 and later the
  // window insets when the engine sees none.
  static std::vector<engine::Rect> GetCutouts() { return CutoutReader::GetCutouts(); }
  // The publisher's login, payment and event tracking: empty in the Android edition.
  static void BrellingLogin() {}
  static void BrellingPay(const std::string& /*orderId*/, int /*money*/) {}
  static void BrellingEventTrack(const std::string& /*eventName*/,
                                 const std::map<std::string, std::string>& /*dic*/) {}
  static void BrellingUserSetTrack(const std::map<std::string, std::string>& /*dic*/) {}
  // Called by the publisher's integration, not by messages.
  static void BrellintLoginCallback(const std::string& json);
  static void BrellintPaymentCallback(const std::string& data);

  // Analytics and attribution. The starts run from Initilize, on the editions that use them.
  static void AddThinkingAnalytics();
  // Type 2: tracks the event `str`, with `properties` when given. Type 1: the player logs in
  // to analytics with the account id `str`. Any other type does nothing, as does every type
  // on an edition without analytics.
  static void ThinkingTrack(std::int32_t type, const std::string& str,
                            const std::optional<nlohmann::ordered_json>& properties = std::nullopt);
  static void AddJust();
  // Tracks the Adjust event with the event token `token`, then logs it.
  static void AdjustTrack(const std::string& token);

  // Google rewarded ads (outbound).
  static void LoadRewardedAd();
  static void ShowRewardedVideo();

  // Inbound: one JSON message {"method_name": kind, "method_params": ...}. A malformed one
  // is dropped with the parser's error in the error log; an unknown kind is ignored.
  void OnSdkMessage(const std::string& jsonstr);

  // Inbound handlers, reached by name from native code.
  void login_success(const std::string& msg);
  void login_failure(const std::string& msg);
  void login_SignOut(const std::string& msg);
  void OnQuerySkuDetails(const std::string& str);
  void OnQuerySkuDetailsFail(const std::string& str);
  void OnBuySuccess(const std::string& msg);
  void OnBuyFail(const std::string& failType);
  void OnBuyCancel(const std::string& str);
  void SetGoogleChanel(const std::string& message);
  void AlipaySuccess(const std::string& msg);
  void AlipayFail(const std::string& msg);
  void accountBind_success(const std::string& msg);
  void accountBind_failure(const std::string& msg);
  void accountSwitch_success(const std::string& msg);
  void accountSwitch_failure(const std::string& msg);
  void getBindInfo_success(const std::string& msg);
  void getBindInfo_failure(const std::string& msg);
  void getGoodsList_success(const std::string& msg);
  void getGoodsList_failure(const std::string& msg);
  void LoginCallback(const std::string& data);
  void PaymentCallback(const std::string& data);
  void OnRewardVideoError(const std::string& str);
  void OnRewardVideoAdLoad(const std::string& str);
  void OnAdShow(const std::string& str);
  void OnAdShowFailed(const std::string& errcode);
  void OnAdClose(const std::string& str);
  void OnRewardVerify(const std::string& rewardVerify);
  void OnAdVideoBarClick(const std::string& str);
  void OnVideoSkip(const std::string& str);
  void OnVideoComplete();
  void SDKToBrundLog(const std::string& msg);

  // Declares every handler above to the native message delivery.
  void Awake() override;

  // Back to the state a process starts with: no instance, no activity class, no product.
  static void ResetForTests();

 private:
  template <typename T>
  struct IsOptional : std::false_type {};
  template <typename U>
  struct IsOptional<std::optional<U>> : std::true_type {};
};

}  // namespace quarle
