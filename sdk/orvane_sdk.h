#pragma once
// The maker's own Android SDK: login, account switch, payment, toasts, manifest metadata and
// the exit dialog, each a static method of its Java classes "com.orvane.sdk.HostAdapter" and
// "com.orvane.sdk.util.Util". SDKManager::Initilize starts it on the maker's channels with
// "SDKMgr", to which the SDK reports its login and payment ("LoginCallback",
// "PaymentCallback"). Main thread.
//   OrvaneSDK::Login();
//   OrvaneSDK::Payment(600, "o1", "s1", "60 gems", "a pouch of gems");
//   std::int32_t gameId = OrvaneSDK::ReadMetadataInt("ORV_GAME_ID", 0);

#include <cstdint>
#include <optional>
#include <string>

#include "engine/android/android_java_class.h"

namespace quarle {

namespace engine {
class GameObject;
}

class OrvaneSDK {
 public:
  static constexpr const char* kAdapterClass = "com.orvane.sdk.HostAdapter";
  static constexpr const char* kUtilClass = "com.orvane.sdk.util.Util";

  // Tells the SDK the name of the object its results go to.
  static void Init(const engine::GameObject& receiver);
  static void Login();
  static void SwitchAccount();
  // Logs "call payment:" and the request, then hands it to the SDK: a JSON object of "money",
  // "orderId", "serverId", "productName" and "productDesc", in that order.
  static void Payment(std::int32_t amount, const std::string& orderId, const std::string& serverId,
                      const std::string& productName, const std::string& productDesc);
  // The manifest's <meta-data> value of `key`: as text, or "" when there is none.
  static std::string ReadMetadataString(const std::string& key);
  // The same as a number; `defaultValue` when the manifest has no value for the key.
  static std::int32_t ReadMetadataInt(const std::string& key, std::int32_t defaultValue);
  static void ShowToast(const std::string& msg);
  static void ExitGame();

  // The payment request Payment sends.
  static std::string PaymentRequest(std::int32_t amount, const std::string& orderId,
                                    const std::string& serverId, const std::string& productName,
                                    const std::string& productDesc);

  // Forgets the activity and classes resolved on first use.
  static void ResetForTests();

 private:
  struct Resolved {
    engine::AndroidJavaObject activity;
    engine::AndroidJavaClass androidSdkAdapter;
    engine::AndroidJavaClass androidUtils;
  };
  // Resolved once, on first use.
  static const Resolved& Classes();

  static inline std::optional<Resolved> resolved_;
};

}  // namespace quarle
