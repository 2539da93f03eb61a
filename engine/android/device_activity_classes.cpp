// The activity side: android.content.Context and android.app.Activity, the engine's player
// classes (UnityPlayerActivity, UnityPlayer with "currentActivity" and UnitySendMessage)
// and the game's own activity with the SDK methods the framework calls by name. The
// game's activity class also hosts the package installer, "installAPK".

#include <filesystem>

#include "engine/android/device_classes.h"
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
