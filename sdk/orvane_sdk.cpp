/*
 * Turns each operation into a static call on one of the SDK's two Java classes. Every call reaches
 * Java through Classes, which looks up the activity and both classes together on first use and
 * shares them from then on. Login and payment return nothing here; their results go to the object
 * named in Init, so Init belongs before them.
 */
#include "sdk/orvane_sdk.h"

#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/log/engine_log.h"
#include "sdk/sdk_manager.h"

namespace quarle {

// The activity kept is the one current at the first call. The returned reference holds until
// ResetForTests empties the cache.
const OrvaneSDK::Resolved& OrvaneSDK::Classes() {
  if (!resolved_)
    resolved_.emplace(Resolved{SDKManager::CurrentActivity(), engine::AndroidJavaClass(kAdapterClass),
                               engine::AndroidJavaClass(kUtilClass)});
  return *resolved_;
}

// The second argument stays false, as the maker's integration passes it.
void OrvaneSDK::Init(const engine::GameObject& receiver) {
  // Only the receiver's name crosses to Java, so results find the object by that name.
  Classes().androidSdkAdapter.CallStatic("init", receiver.name(), false);
}

void OrvaneSDK::Login() { Classes().androidSdkAdapter.CallStatic("login"); }

void OrvaneSDK::SwitchAccount() { Classes().androidSdkAdapter.CallStatic("switchAccount"); }

std::string OrvaneSDK::PaymentRequest(std::int32_t amount, const std::string& orderId,
                                      const std::string& serverId, const std::string& productName,
                                      const std::string& productDesc) {
  // The SDK reads the members in this order.
  nlohmann::ordered_json request;
  request["money"] = amount;
  request["orderId"] = orderId;
  request["serverId"] = serverId;
  request["productName"] = productName;
  request["productDesc"] = productDesc;
  // An ordered_json writes members as they were added. A plain nlohmann::json sorts them by key,
  // which would put "productDesc" and "productName" ahead of "serverId".
  return request.dump();
}

void OrvaneSDK::Payment(std::int32_t amount, const std::string& orderId, const std::string& serverId,
                        const std::string& productName, const std::string& productDesc) {
  // Built once, so the logged text and the sent text are the same.
  const std::string request = PaymentRequest(amount, orderId, serverId, productName, productDesc);
  engine::EngineLog::Info("call payment:" + request);
  Classes().androidSdkAdapter.CallStatic("payment", request);
}

std::string OrvaneSDK::ReadMetadataString(const std::string& key) {
  return Classes().androidUtils.CallStatic<std::string>("getMetadata", Classes().activity, key);
}

std::int32_t OrvaneSDK::ReadMetadataInt(const std::string& key, std::int32_t defaultValue) {
  const auto value =
      Classes().androidUtils.CallStatic<engine::AndroidJavaObject>("getMetadata", Classes().activity, key);
  // The value is fetched as an object because a plain int could not show that the key is missing.
  // A stored 0 comes back as 0, not as the default.
  return value.IsNull() ? defaultValue : value.Call<std::int32_t>("intValue");
}

void OrvaneSDK::ShowToast(const std::string& msg) {
  Classes().androidSdkAdapter.CallStatic("showToast", msg);
}

void OrvaneSDK::ExitGame() { Classes().androidSdkAdapter.CallStatic("exitGame"); }

void OrvaneSDK::ResetForTests() { resolved_.reset(); }

}  // namespace quarle
