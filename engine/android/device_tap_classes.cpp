// TapTap's Android SDK as the game reaches it: the start-up configuration (TapConfig and its
// builder, TapDBConfig, TapBootstrap.init), TapDB's reports, moments (TapMoment) and login.
// Login, profile and moments report to a scene object, as the SDK's engine plugin does with
// UnitySendMessage: login and profile to the object named in the call ("OnLoginSuccess",
// "OnLoginError", "OnLoginException", "OnProfile", "OnProfileError"), moments to the object
// named by TapMoment.setCallback ("OnMomentCallback", {"code":..,"message":..}). As a working
// phone, the player is signed in to TapTap and every login succeeds.

#include <nlohmann/json.hpp>

#include "engine/android/android_java_exception.h"
#include "engine/android/device_classes.h"
#include "engine/android/java_call_log.h"
#include "engine/android/java_class_registry.h"
#include "engine/android/java_instance.h"
#include "engine/android/native_messages.h"
#include "engine/android/simulated_device.h"

namespace quarle::engine {
namespace {

// Plays TapTap's side of the calls the game makes. Configuration travels as values: the builder
// collects them, build copies them into a TapConfig, and TapBootstrap.init checks the credentials
// in it. Login, profile and moment methods have empty bodies; their replies come from the answers
// declared with SetOwnAnswer, which send JSON text to a scene object. Moment replies find their
// receiver in the call log, so TapMoment.setCallback has to be called before a notification is
// fetched or the moment page is opened.
constexpr const char* kDbConfig = "com.tds.common.entities.TapDBConfig";
constexpr const char* kConfig = "com.tds.common.entities.TapConfig";
constexpr const char* kBuilder = "com.tds.common.entities.TapConfig$Builder";
constexpr const char* kLogin = "com.taptap.sdk.unity.TapLoginBridge";
constexpr const char* kMoment = "com.tds.moment.TapMoment";

// TapMoment's callback codes.
constexpr int kNoticeCount = 20000;
constexpr int kMomentAppeared = 30000;

// Both switches start off and both texts empty. A setter overwrites one field and leaves the rest
// alone, so the setters can come in either order and the last call for a field wins.
class DbConfigInstance final : public JavaInstance {
 public:
  using JavaInstance::JavaInstance;
  bool enable = false;
  std::string channel;
  std::string gameVersion;
  bool advertiserIdCollection = false;
};

// Kept as one struct so that the builder can fill it step by step and build can hand it over in a
// single copy.
struct ConfigValues {
  std::shared_ptr<JavaInstance> context;
  std::string clientId;
  std::string clientToken;
  std::string serverUrl;
  std::int32_t regionType = 0;  // TapRegionType.CN
  // Copying the values copies this pointer, not the object. A setter called on the TapDBConfig
  // after build therefore still shows in the finished TapConfig.
  std::shared_ptr<JavaInstance> dbConfig;
};

class ConfigInstance final : public JavaInstance {
 public:
  ConfigInstance(const JavaClass& c, ConfigValues values) : JavaInstance(c), values(std::move(values)) {}
  // Constant, because a finished configuration has no setters; changes are made on the builder and
  // need another build.
  const ConfigValues values;
};

class BuilderInstance final : public JavaInstance {
 public:
  using JavaInstance::JavaInstance;
  // Starts with empty texts and null objects. A value the game never sets stays that way, and for
  // the three credentials init then refuses the configuration.
  ConfigValues values;
};

// A builder method that sets one value and returns the builder, as TapConfig.Builder's do.
template <typename Set>
JavaMethodImpl With(Set set) {
  // The setter is captured by copy because the returned method outlives this function's parameter.
  return [set](const JavaCallContext& c) {
    set(c.Self<BuilderInstance>().values, c);
    // Hands back the same builder under shared ownership, not a new one, so each call in a chain
    // adds to the same values.
    return JavaValue(c.self->shared_from_this());
  };
}

// Reports the field by name, so an empty client id raises "TapConfig: clientId is empty". Only
// emptiness is tested, not the form of the value.
void Require(const std::string& value, const char* what) {
  if (value.empty())
    throw AndroidJavaException::IllegalArgument(std::string("TapConfig: ") + what + " is empty");
}

// Joins the common prefix, the label and the device id, so one device gets the same value on every
// login and different labels give different values. For a device "d1", the label "kid" gives the
// prefix followed by "kid-d1".
std::string Secret(const std::string& what) {
  return SimulatedDevice::kSecretPrefix + what + "-" + SimulatedDevice::Profile().deviceId;
}

void DeclareOwnAnswers() {
  SimulatedDevice::SetOwnAnswer(kLogin, "login", [](const JavaCall& call) {
    NativeMessages::Send(call.args.at(0).AsString(), "OnLoginSuccess",
                         nlohmann::json{{"kid", Secret("kid")},
                                        {"access_token", Secret("tap-token")},
                                        {"token_type", "mac"},
                                        {"mac_key", Secret("mac-key")},
                                        {"mac_algorithm", "hmac-sha-1"},
                                        {"scope", "public_profile"}}
                             .dump());
  });
  SimulatedDevice::SetOwnAnswer(kLogin, "fetchProfile", [](const JavaCall& call) {
    const std::string& device = SimulatedDevice::Profile().deviceId;
    NativeMessages::Send(call.args.at(0).AsString(), "OnProfile",
                         nlohmann::json{{"name", "Quarle Player"},
                                        {"avatar", "https://img.tapimg.com/default_avatars/quarle.png"},
                                        {"openid", "tap-open-" + device},
                                        {"unionid", "tap-union-" + device}}
                             .dump());
  });
  const auto moment = [](int code, std::string message) {
    const auto callback = JavaCallLog::LastCallOf("setCallback", kMoment);
    if (!callback) return;  // nobody listens
    NativeMessages::Send(callback->args.at(0).AsString(), "OnMomentCallback",
                         nlohmann::json{{"code", code}, {"message", std::move(message)}}.dump());
  };
  SimulatedDevice::SetOwnAnswer(kMoment, "fetchNotification",
                                [moment](const JavaCall&) { moment(kNoticeCount, "3"); });
  SimulatedDevice::SetOwnAnswer(kMoment, "open",
                                [moment](const JavaCall&) { moment(kMomentAppeared, "moment appeared"); });
}

// Gives the empty value a void method returns. A call to such a method can still matter, since
// setCallback has this body and its argument is read back from the call log.
JavaMethodImpl Nothing() {
  return [](const JavaCallContext&) { return JavaValue(); };
}

}  // namespace

void RegisterTapClasses(JavaClassRegistry& registry) {
  using T = JavaType;
  DeclareOwnAnswers();

  // The counterpart of With for TapDBConfig: it applies one setter to the instance but returns
  // nothing, because these Java methods are void and cannot be chained.
  const auto db = [](auto set) {
    return [set](const JavaCallContext& c) {
      set(c.Self<DbConfigInstance>(), c);
      return JavaValue();
    };
  };
  registry.Define(kDbConfig)
      .Constructor({},
                   [](const JavaCallContext& c) { return std::make_shared<DbConfigInstance>(c.javaClass); })
      .Method("setEnable", {T::Boolean()}, T::Void(),
              db([](DbConfigInstance& d, const JavaCallContext& c) { d.enable = c.Bool(0); }))
      .Method("setChannel", {T::String()}, T::Void(),
              db([](DbConfigInstance& d, const JavaCallContext& c) { d.channel = c.String(0); }))
      .Method("setGameVersion", {T::String()}, T::Void(),
              db([](DbConfigInstance& d, const JavaCallContext& c) { d.gameVersion = c.String(0); }))
      .Method(
          "setAdvertiserIDCollectionEnabled", {T::Boolean()}, T::Void(),
          db([](DbConfigInstance& d, const JavaCallContext& c) { d.advertiserIdCollection = c.Bool(0); }));

  // Has neither constructor nor methods: the game gets a TapConfig from build and only passes it
  // on. It must be defined all the same, because build looks the class up by name.
  registry.Define(kConfig);
  registry.Define(kBuilder)
      .Constructor({},
                   [](const JavaCallContext& c) { return std::make_shared<BuilderInstance>(c.javaClass); })
      .Method("withAppContext", {T::Object("android.content.Context")}, T::Object(kBuilder),
              With([](ConfigValues& v, const JavaCallContext& c) { v.context = c.Object(0); }))
      .Method("withClientId", {T::String()}, T::Object(kBuilder),
              With([](ConfigValues& v, const JavaCallContext& c) { v.clientId = c.String(0); }))
      .Method("withClientToken", {T::String()}, T::Object(kBuilder),
              With([](ConfigValues& v, const JavaCallContext& c) { v.clientToken = c.String(0); }))
      .Method("withServerUrl", {T::String()}, T::Object(kBuilder),
              With([](ConfigValues& v, const JavaCallContext& c) { v.serverUrl = c.String(0); }))
      .Method("withRegionType", {T::Int()}, T::Object(kBuilder),
              With([](ConfigValues& v, const JavaCallContext& c) { v.regionType = c.Int(0); }))
      .Method("withTapDBConfig", {T::Object(kDbConfig)}, T::Object(kBuilder),
              With([](ConfigValues& v, const JavaCallContext& c) { v.dbConfig = c.Object(0); }))
      .Method("build", {}, T::Object(kConfig), [](const JavaCallContext& c) {
        // The class is looked up here because the context's own class is the builder's. The values
        // are copied, so the builder can be changed and built again without touching this
        // configuration. Missing credentials pass unnoticed until init.
        return JavaValue(std::make_shared<ConfigInstance>(JavaClassRegistry::Get().Require(kConfig),
                                                          c.Self<BuilderInstance>().values));
      });

  // The SDK refuses to start without the client's credentials.
  registry.Define("com.tapsdk.bootstrap.TapBootstrap")
      .StaticMethod("init", {T::Object("android.app.Activity"), T::Object(kConfig)}, T::Void(),
                    [](const JavaCallContext& c) {
                      // The cast gives null for a null argument and also for an object of another
                      // type, so both end in the same NullPointer exception.
                      const auto config = std::dynamic_pointer_cast<ConfigInstance>(c.Object(1));
                      if (!config) throw AndroidJavaException::NullPointer("TapBootstrap.init: no TapConfig");
                      // The checks stop at the first empty value: with only the client id set, the
                      // exception names clientToken and says nothing of serverUrl.
                      Require(config->values.clientId, "clientId");
                      Require(config->values.clientToken, "clientToken");
                      Require(config->values.serverUrl, "serverUrl");
                      return JavaValue();
                    });

  registry.Define(kLogin)
      .StaticMethod("login", {T::String()}, T::Void(), Nothing())
      .StaticMethod("fetchProfile", {T::String()}, T::Void(), Nothing());

  // Neither fetchNotification nor open takes a receiver's name, which is why setCallback must come
  // first; without it they complete and no message is sent.
  registry.Define(kMoment)
      .StaticMethod("init", {T::Object("android.app.Activity"), T::String()}, T::Void(), Nothing())
      .StaticMethod("setCallback", {T::String()}, T::Void(), Nothing())
      .StaticMethod("fetchNotification", {}, T::Void(), Nothing())
      .StaticMethod("open", {T::Int()}, T::Void(), Nothing());

  // These reports expect no reply, so no answer is declared for them.
  registry.Define("com.tds.tapdb.sdk.TapDB")
      .StaticMethod("setUser", {T::String()}, T::Void(), Nothing())
      .StaticMethod("setLevel", {T::Int()}, T::Void(), Nothing())
      .StaticMethod("onChargeSuccess", {T::String(), T::String(), T::Long(), T::String(), T::String()},
                    T::Void(), Nothing());
}

}  // namespace quarle::engine
