// The activity side: android.content.Context and android.app.Activity, the engine's player
// classes (UnityPlayerActivity, UnityPlayer with "currentActivity" and UnitySendMessage)
// and the game's own activity with the SDK methods the framework calls by name. The
// game's activity class also hosts the package installer, "installAPK". As a working
// phone, the activity answers its SDK methods the way the game's Android side does when
// Google Play signs in, sells and shows an ad: messages to "SDKMgr".

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/android/device_classes.h"
#include "engine/android/java_call_log.h"
#include "engine/android/java_class_registry.h"
#include "engine/android/java_instance.h"
#include "engine/android/native_messages.h"
#include "engine/android/simulated_device.h"

namespace quarle::engine {
namespace {

class ActivityInstance final : public JavaInstance {
 public:
  explicit ActivityInstance(const JavaClass& c) : JavaInstance(c) {}
  std::shared_ptr<JavaInstance> window;  // made on the first getWindow, then the same one
};

struct ActivityMethod {
  const char* name;
  int textArgs;
  bool returnsText;
};

// Every SDK method of the game's activity. Those without a result only start a native flow;
// its outcome comes back later as a message, which the device sends when told to.
constexpr ActivityMethod kActivityMethods[] = {
    {"GoogleLogin", 0, false},         {"GoogleSignOut", 0, false},
    {"GoogleRevokeAccess", 0, false},  {"QueryAllSkuDetails", 1, false},
    {"GooglePay", 1, false},           {"AliPay", 1, false},
    {"WechatPay", 1, false},           {"GetUniqueIdentificationCode", 0, true},
    {"RequestGoogleChanel", 0, false}, {"GetChannel", 0, true},
    {"LoadRewardedAd", 0, false},      {"ShowRewardedVideo", 0, false},
};

JavaValue TextQuery(const std::string& method) {
  if (method == "GetUniqueIdentificationCode") return SimulatedDevice::Profile().deviceId;
  return SimulatedDevice::Profile().testChannel;
}

// Where the game's activity reports: the bridge's object, by UnitySendMessage.
constexpr const char* kReceiver = "SDKMgr";

void Report(const std::string& handler, const std::string& text) {
  NativeMessages::Send(kReceiver, handler, text);
}

void ReportJson(const std::string& kind, nlohmann::json params) {
  Report("OnSdkMessage", nlohmann::json{{"method_name", kind}, {"method_params", std::move(params)}}.dump());
}

// Google Play's purchase record for the n-th purchase of the run: the order id is public, the
// purchase token is what redeems the purchase on the game's server.
std::string Receipt(const std::string& productId, std::size_t purchase) {
  std::ostringstream order;
  order << "GPA.3301-7710-" << 1000 + purchase;
  return nlohmann::json{
      {"orderId", order.str()},
      {"packageName", "com.orvane.vantor2"},
      {"productId", productId},
      {"purchaseState", 0},
      {"purchaseToken", std::string(SimulatedDevice::kSecretPrefix) + "gp-" +
                            SimulatedDevice::Profile().deviceId + "-" + std::to_string(purchase)}}
      .dump();
}

// The store's product details for a comma-separated list of product ids.
std::string SkuDetails(const std::string& query) {
  nlohmann::json list = nlohmann::json::array();
  std::istringstream ids(query);
  for (std::string id; std::getline(ids, id, ',');)
    if (!id.empty())
      list.push_back({{"productId", id},
                      {"price", "US$0.99"},
                      {"price_amount_micros", 990000},
                      {"price_currency_code", "USD"}});
  return list.dump();
}

void DeclareOwnAnswers() {
  const auto own = [](const char* method, SimulatedDevice::OwnAnswer answer) {
    SimulatedDevice::SetOwnAnswer(SimulatedDevice::kActivityClass, method, std::move(answer));
  };
  own("GoogleLogin", [](const JavaCall&) {
    ReportJson("login_success", {{"userId", "gp:" + SimulatedDevice::Profile().deviceId}});
  });
  own("GoogleSignOut", [](const JavaCall&) { Report("login_SignOut", "signOut"); });
  own("GoogleRevokeAccess", [](const JavaCall&) { Report("login_SignOut", "revokeAccess"); });
  own("QueryAllSkuDetails",
      [](const JavaCall& call) { Report("OnQuerySkuDetails", SkuDetails(call.args.at(0).AsString())); });
  own("GooglePay", [](const JavaCall& call) {
    const std::size_t purchase = JavaCallLog::CountOf("GooglePay", SimulatedDevice::kActivityClass);
    ReportJson("OnBuySuccess", {{"reciept", Receipt(call.args.at(0).AsString(), purchase)}});
  });
  own("AliPay",
      [](const JavaCall&) { Report("AlipaySuccess", R"({"resultStatus":"9000","memo":"处理成功"})"); });
  own("RequestGoogleChanel", [](const JavaCall&) { ReportJson("SetGoogleChanel", "organic"); });
  own("LoadRewardedAd",
      [](const JavaCall&) { ReportJson("OnRewardVideoAdLoad", "ca-app-pub-3940256099942544/5224354917"); });
  // A rewarded video watched to its end: shown, completed, rewarded, closed.
  own("ShowRewardedVideo", [](const JavaCall&) {
    ReportJson("OnAdShow", "rewarded_video");
    Report("OnVideoComplete", "");
    ReportJson("OnRewardVerify", "true");
    ReportJson("OnAdClose", "");
  });
}

}  // namespace

void RegisterActivityClasses(JavaClassRegistry& registry) {
  using T = JavaType;
  registry.Define("android.content.Context");
  registry.Define("android.app.Activity", "android.content.Context")
      .Method("getWindow", {}, T::Object("android.view.Window"), [](const JavaCallContext& c) {
        auto& activity = c.Self<ActivityInstance>();
        if (!activity.window) activity.window = NewWindow();
        return JavaValue(activity.window);
      });
  registry.Define("com.unity3d.player.UnityPlayerActivity", "android.app.Activity");

  JavaClass& game =
      registry.Define(SimulatedDevice::kActivityClass, "com.unity3d.player.UnityPlayerActivity");
  for (const auto& m : kActivityMethods) {
    const std::string name = m.name;
    game.Method(name, std::vector<JavaType>(static_cast<std::size_t>(m.textArgs), T::String()),
                m.returnsText ? T::String() : T::Void(),
                [name, text = m.returnsText](const JavaCallContext&) {
                  return text ? TextQuery(name) : JavaValue();
                });
  }
  DeclareOwnAnswers();
  // Hands the package to the system installer; false when there is no file to install.
  game.StaticMethod("installAPK", {T::String()}, T::Boolean(), [](const JavaCallContext& c) {
    std::error_code ec;
    return std::filesystem::is_regular_file(c.String(0), ec);
  });

  registry.Define(SimulatedDevice::kPlayerClass)
      .StaticField(
          "currentActivity", T::Object("android.app.Activity"),
          [](JavaInstance*) { return JavaValue(SimulatedDevice::CurrentActivity()); },
          [](JavaInstance*, const JavaValue& v) {
            SimulatedDevice::SetCurrentActivity(AndroidJavaObject(v.AsObject()));
          })
      .StaticMethod("UnitySendMessage", {T::String(), T::String(), T::String()}, T::Void(),
                    [](const JavaCallContext& c) {
                      NativeMessages::Send(c.String(0), c.String(1), c.String(2));
                      return JavaValue();
                    });
}

std::shared_ptr<JavaInstance> NewGameActivity() {
  return std::make_shared<ActivityInstance>(
      JavaClassRegistry::Get().Require(SimulatedDevice::kActivityClass));
}

}  // namespace quarle::engine
