// The maker's Java classes: the SDK adapter "com.orvane.sdk.HostAdapter" (login, account
// switch, payment, toasts, exit), its utility "com.orvane.sdk.util.Util" (manifest
// metadata) and "com.orvane.nimbel_utilities.NimbelUtilities" (the native web view). The
// SDK's login and payment results are native messages; the device sends them when told to.

#include <charconv>

#include "engine/android/device_classes.h"
#include "engine/android/java_class_registry.h"
#include "engine/android/simulated_device.h"
#include "engine/core/player.h"

namespace quarle::engine {
namespace {

JavaMethodImpl Nothing() {
  return [](const JavaCallContext&) { return JavaValue(); };
}

// A manifest <meta-data> value as Android's package parser types it: a decimal integer
// becomes an Integer, anything else stays a String.
JavaValue MetadataValue(const std::string& text) {
  std::int32_t number = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, number);
  if (!text.empty() && ec == std::errc() && ptr == end) return JavaValue(NewInteger(number));
  return text;
}

}  // namespace

void RegisterMakerClasses(JavaClassRegistry& registry) {
  using T = JavaType;
  registry.Define("com.orvane.sdk.HostAdapter")
      .StaticMethod("init", {T::String(), T::Boolean()}, T::Void(), Nothing())
      .StaticMethod("login", {}, T::Void(), Nothing())
      .StaticMethod("switchAccount", {}, T::Void(), Nothing())
      .StaticMethod("payment", {T::String()}, T::Void(), Nothing())
      .StaticMethod("showToast", {T::String()}, T::Void(), Nothing())
      // The SDK's exit confirms and finishes the activity: the run ends.
      .StaticMethod("exitGame", {}, T::Void(), [](const JavaCallContext&) {
        if (Player* player = Player::Current()) player->Quit();
        return JavaValue();
      });

  registry.Define("com.orvane.sdk.util.Util")
      .StaticMethod("getMetadata", {T::Object("android.content.Context"), T::String()}, T::Object(),
                    [](const JavaCallContext& c) {
                      const auto& metadata = SimulatedDevice::Profile().metadata;
                      auto it = metadata.find(c.String(1));
                      return it == metadata.end() ? JavaValue() : MetadataValue(it->second);
                    });

  registry.Define("com.orvane.nimbel_utilities.NimbelUtilities")
      .StaticMethod("init", {T::Object("android.content.Context")}, T::Void(), Nothing())
      .StaticMethod("setHookMacAddress", {T::Boolean()}, T::Void(), Nothing())
      .StaticMethod("showWebView", {T::String(), T::String()}, T::Void(), Nothing());
}

}  // namespace quarle::engine
