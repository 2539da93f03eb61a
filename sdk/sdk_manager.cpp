/*
 * Ties the "SDKMgr" scene object to Android in both directions. Initilize binds the managed calls,
 * creates the object and then starts the services chosen for the platform and channel. Awake
 * registers the handlers under the names native code sends, so a message becomes a call on this
 * component. Outbound calls go the other way, through the activity that CurrentActivity reads from
 * the player class.
 */
#include "sdk/sdk_manager.h"

#include "engine/android/android_java_class.h"
#include "engine/android/message_handlers.h"
#include "engine/core/game_object.h"
#include "engine/log/engine_log.h"
#include "engine/log/loggable_text.h"
#include "sdk/hot_fix_callback.h"
#include "sdk/sdk_internal_calls.h"
#include "sdk/sdk_services.h"
#include "shell/app_setting.h"
#include "shell/clog.h"

namespace quarle {
namespace {

using Handler = void (SDKManager::*)(const std::string&);

// Pairs the text native code sends with the member function it runs. A new handler with this
// signature needs its own entry in the table below, since Awake registers from there and declaring
// it in the class is not enough.
struct NamedHandler {
  const char* name;
  Handler handler;
};

// Every handler native code may name; OnVideoComplete, which takes no text, is added apart.
constexpr NamedHandler kHandlers[] = {
    {"OnSdkMessage", &SDKManager::OnSdkMessage},
    {"login_success", &SDKManager::login_success},
    {"login_failure", &SDKManager::login_failure},
    {"login_SignOut", &SDKManager::login_SignOut},
    {"OnQuerySkuDetails", &SDKManager::OnQuerySkuDetails},
    {"OnQuerySkuDetailsFail", &SDKManager::OnQuerySkuDetailsFail},
    {"OnBuySuccess", &SDKManager::OnBuySuccess},
    {"OnBuyFail", &SDKManager::OnBuyFail},
    {"OnBuyCancel", &SDKManager::OnBuyCancel},
    {"SetGoogleChanel", &SDKManager::SetGoogleChanel},
    {"AlipaySuccess", &SDKManager::AlipaySuccess},
    {"AlipayFail", &SDKManager::AlipayFail},
    {"accountBind_success", &SDKManager::accountBind_success},
    {"accountBind_failure", &SDKManager::accountBind_failure},
    {"accountSwitch_success", &SDKManager::accountSwitch_success},
    {"accountSwitch_failure", &SDKManager::accountSwitch_failure},
    {"getBindInfo_success", &SDKManager::getBindInfo_success},
    {"getBindInfo_failure", &SDKManager::getBindInfo_failure},
    {"getGoodsList_success", &SDKManager::getGoodsList_success},
    {"getGoodsList_failure", &SDKManager::getGoodsList_failure},
    {"LoginCallback", &SDKManager::LoginCallback},
    {"PaymentCallback", &SDKManager::PaymentCallback},
    {"OnRewardVideoError", &SDKManager::OnRewardVideoError},
    {"OnRewardVideoAdLoad", &SDKManager::OnRewardVideoAdLoad},
    {"OnAdShow", &SDKManager::OnAdShow},
    {"OnAdShowFailed", &SDKManager::OnAdShowFailed},
    {"OnAdClose", &SDKManager::OnAdClose},
    {"OnRewardVerify", &SDKManager::OnRewardVerify},
    {"OnAdVideoBarClick", &SDKManager::OnAdVideoBarClick},
    {"OnVideoSkip", &SDKManager::OnVideoSkip},
    {"SDKToBrundLog", &SDKManager::SDKToBrundLog},
};

// The player's Java class, looked up on the first native call and kept for the run.
const engine::AndroidJavaClass& PlayerClass() {
  // The local static is built by the first call, not at program start, so no Java lookup happens
  // before something asks for the activity.
  static const engine::AndroidJavaClass playerClass(SDKManager::kPlayerClass);
  return playerClass;
}

}  // namespace

void SDKManager::Initilize() {
  // Keeps a second call from creating another object or starting the services twice. The reference
  // empties when its object is destroyed, so a later call then builds everything again.
  if (_instance) return;
  // Before the first hot-fix load, which Initilize precedes: the managed SDKManager is bound
  // from the runtime's start.
  RegisterSDKManagerInternalCalls();
  engine::GameObject* holder = engine::GameObject::Create(kObjectName);
  // Set before the services start below, so code they run can already reach the component through
  // _instance.
  _instance = holder->AddComponent<SDKManager>();
  holder->DontDestroyOnLoad();

  // Stays empty when no channel is set; the services are then chosen from the platform type and an
  // empty source.
  std::optional<GameChannel::Source> source;
  if (AppSetting::channel) source = AppSetting::channel->source;
  for (SdkService service : SdkServices::For(AppSetting::PlatformType(), source))
    SdkServices::Start(service, holder);
}

void SDKManager::Awake() {
  // `handler = handler`: clang 14 cannot capture a structured binding itself.
  for (const auto& [name, handler] : kHandlers)
    engine::MessageHandlers::Register(
        this, name, [this, handler = handler](const std::string& text) { (this->*handler)(text); });
  // Registered by hand because a method without a parameter does not fit the Handler type; the
  // lambda drops the text that comes with the message.
  engine::MessageHandlers::Register(this, "OnVideoComplete",
                                    [this](const std::string&) { OnVideoComplete(); });
}

engine::AndroidJavaObject SDKManager::CurrentActivity() {
  // Read anew on each call, as only the class is kept, so a replaced activity is picked up by the
  // next call.
  return PlayerClass().GetStatic<engine::AndroidJavaObject>("currentActivity");
}

void SDKManager::CallJavaFunction(const std::string& funcName, const engine::JavaArgs& parms) {
  const engine::AndroidJavaObject activity = CurrentActivity();
  // Without an activity the call is dropped silently, with no log line and no exception.
  if (activity.IsNull()) return;
  activity.Call(funcName, parms);
}

void SDKManager::CallMethod(const std::string& /*methodName*/, const std::string& param) {
  engine::EngineLog::Error("CallIosMethod param:" + param);
}

std::optional<std::string> SDKManager::CallReturnMethod(const std::string& /*methodName*/,
                                                        const std::string& param) {
  engine::EngineLog::Error("CallIosNativeReturnMethod: param:" + param);
  // No value, rather than an empty text, lets the caller tell that nothing answered.
  return std::nullopt;
}

void SDKManager::BrellintLoginCallback(const std::string& json) {
  // The hot-fix method is found by this text, whose spelling differs from the C++ name
  // ("Brelling", not "Brellint"); changing either to match the other would need care on the
  // hot-fix side.
  HotFixCallback::Call("BrellingLoginCallback", {json});
}

void SDKManager::BrellintPaymentCallback(const std::string& data) {
  // Here the hot-fix name also has "Pay" where the C++ one has "Payment".
  HotFixCallback::Call("BrellingPayCallback", {data});
}

void SDKManager::SDKToBrundLog(const std::string& msg) { CLog::Log({engine::LoggableText(msg)}); }

void SDKManager::ResetForTests() {
  // Only empties the reference; the scene object is not destroyed here, and the next Initilize
  // creates a new one.
  _instance = {};
  haveAd = true;
  m_BuyProductID.clear();
}

}  // namespace quarle
