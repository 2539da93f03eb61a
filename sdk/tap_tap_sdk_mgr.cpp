#include "sdk/log_redaction.h"
#include "sdk/tap_tap_sdk_mgr.h"

#include "build_settings.h"
#include "engine/android/android_java_class.h"
#include "engine/core/application.h"
#include "engine/log/engine_log.h"
#include "sdk/sdk_args.h"
#include "sdk/sdk_manager.h"
#include "sdk/sdk_receiver.h"
#include "tasks/c_task_extension.h"

namespace quarle {

using engine::AndroidJavaClass;
using engine::AndroidJavaObject;

const std::string TapTapSdkMgr::clientID = build::TAPTAP_CLIENT_ID;
const std::string TapTapSdkMgr::clientToken = build::TAPTAP_CLIENT_TOKEN;
const std::string TapTapSdkMgr::serverUrl = build::TAPTAP_SERVER_URL;

TapTapSdkMgr& TapTapSdkMgr::Instance() {
  if (!instance) {
    // The manager is stored only after the start returns; if the start throws, instance stays null
    // and the next call runs the whole start again.
    StartTapTap();
    instance.reset(new TapTapSdkMgr());
  }
  return *instance;
}

void TapTapSdkMgr::StartTapTap() {
  const AndroidJavaObject activity = SDKManager::CurrentActivity();
  // TapDB counts the game's players and charges under the "taptap" channel.
  const AndroidJavaObject db(kDbConfigClass);
  db.Call("setEnable", true);
  db.Call("setChannel", "taptap");
  db.Call("setGameVersion", engine::Application::version());
  db.Call("setAdvertiserIDCollectionEnabled", true);
  const AndroidJavaObject config = AndroidJavaObject(kConfigBuilderClass)
                                       .Call<AndroidJavaObject>("withAppContext", activity)
                                       .Call<AndroidJavaObject>("withClientId", clientID)
                                       .Call<AndroidJavaObject>("withClientToken", clientToken)
                                       .Call<AndroidJavaObject>("withServerUrl", serverUrl)
                                       .Call<AndroidJavaObject>("withRegionType", kRegionMainlandChina)
                                       .Call<AndroidJavaObject>("withTapDBConfig", db)
                                       .Call<AndroidJavaObject>("build");
  AndroidJavaClass(kBootstrapClass).CallStatic("init", activity, config);
  AndroidJavaClass(kMomentClass).CallStatic("init", activity, clientID);

  // The receiver has to exist before setCallback gives the SDK its name, or a moments event could
  // find no object to go to.
  EnsureReceiver();
  AndroidJavaClass(kMomentClass).CallStatic("setCallback", kReceiverObject);
}

void TapTapSdkMgr::EnsureReceiver() {
  SdkReceiver::Ensure(kReceiverObject, [](SdkReceiver& receiver) {
    DeclareLoginHandlers(receiver);
    // The callback in force when the event arrives receives it.
    receiver.On("OnMomentCallback", [](const std::string& text) {
      std::int32_t code = 0;
      std::string message;
      try {
        const SdkArgs args = SdkArgs::Parse(text);
        code = args.Int("code");
        message = args.Text("message");
      } catch (const std::exception& e) {
        engine::EngineLog::Error(std::string(kReceiverObject) + ".OnMomentCallback: " + LoggableError(e));
        return;
      }
      if (onTapMomentCallback) onTapMomentCallback(code, message);
    });
  });
}

void TapTapSdkMgr::TapTapLogin() { CTaskExtension::Run(LoginFlow()); }

void TapTapSdkMgr::SetUser(const std::string& userId) {
  AndroidJavaClass(kTapDBClass).CallStatic("setUser", userId);
}

void TapTapSdkMgr::SetLevel(std::int32_t level) {
  AndroidJavaClass(kTapDBClass).CallStatic("setLevel", level);
}

// The game sells through Alipay in yuan only, so TapDB is told so whatever the order.
void TapTapSdkMgr::OnCharge(const std::string& orderId, const std::string& product, std::int64_t amount) {
  AndroidJavaClass(kTapDBClass).CallStatic("onChargeSuccess", orderId, product, amount, "CNY", "alipay");
}

void TapTapSdkMgr::FetchMomentNotification() {
  AndroidJavaClass(kMomentClass).CallStatic("fetchNotification");
}

void TapTapSdkMgr::OpenMoment(std::int32_t orientation) {
  AndroidJavaClass(kMomentClass).CallStatic("open", orientation);
}

void TapTapSdkMgr::ResetForTests() {
  instance.reset();
  // Login flows still waiting are dropped without being resumed. The receiver object is not
  // removed here.
  ClearLoginWaits();
  onTapMomentCallback = nullptr;
}

}  // namespace quarle
