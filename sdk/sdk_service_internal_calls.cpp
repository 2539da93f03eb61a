// The internal calls of Quarle.Native.SdkServiceNative: the managed CSJSdkMgr, TapTapSdkMgr,
// OrvaneSDK and the analytics, attribution and clipboard members of SDKManager.

#include <mono/metadata/object.h>

#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "engine/clr/clr_arguments.h"
#include "engine/clr/clr_runtime.h"
#include "engine/core/game_object.h"
#include "hotfix/delegate_adapters.h"
#include "hotfix/native_call.h"
#include "sdk/csj_sdk_mgr.h"
#include "sdk/internal_call_forms.h"
#include "sdk/orvane_sdk.h"
#include "sdk/sdk_internal_calls.h"
#include "sdk/sdk_manager.h"
#include "sdk/tap_tap_sdk_mgr.h"

namespace quarle {
namespace {

using engine::ClrValue;
using engine::ClrValueKind;
using namespace internal_call_forms;

// An analytics property as the SDK records it: texts, flags and numbers.
nlohmann::ordered_json PropertyValue(const std::string& key, const ClrValue& v) {
  // Integers keep their own type instead of passing through a double, so an Int64 such as
  // 9007199254740993 stays exact. A Float is widened to the double that JSON numbers use: 0.1f is
  // recorded as about 0.100000001490116.
  switch (v.Kind()) {
    case ClrValueKind::Null:
      return nullptr;
    case ClrValueKind::Bool:
      return v.AsBool();
    case ClrValueKind::Int32:
      return v.AsInt32();
    case ClrValueKind::Int64:
      return v.AsInt64();
    case ClrValueKind::Float:
      return v.AsFloat();
    case ClrValueKind::Double:
      return v.AsDouble();
    case ClrValueKind::String:
      return v.AsString();
    // Leaves the switch for the throw below, which can therefore call AsObject() on the value to
    // name its type.
    case ClrValueKind::Object:
      break;
  }
  throw std::invalid_argument("ThinkingTrack: property '" + key + "' is a " + v.AsObject().TypeName() +
                              ", which analytics cannot record");
}

// `keys` null: no properties at all, which is not the same as none.
std::optional<nlohmann::ordered_json> PropertiesOf(MonoArray* keys, MonoArray* values) {
  if (keys == nullptr) return std::nullopt;
  // Made an object at once: with zero keys the loop adds nothing, and a default-constructed value
  // would be JSON null instead of {}.
  nlohmann::ordered_json properties = nlohmann::ordered_json::object();
  const auto count = mono_array_length(keys);
  // The null test comes first because mono_array_length reads the array. Equal lengths keep `i` in
  // range for both arrays, as mono_array_get checks no bounds: three keys with two values throw
  // here, before values[2] is read.
  if (values == nullptr || mono_array_length(values) != count)
    throw std::invalid_argument("ThinkingTrack: every property needs a value");
  for (std::uintptr_t i = 0; i < count; ++i) {
    const std::string key = TextOf(mono_array_get(keys, MonoString*, i));
    // The elements are boxed objects, hence MonoObject*. A repeated key keeps its first position
    // and takes the last value.
    properties[key] =
        PropertyValue(key, engine::ClrArguments::ResultOf(mono_array_get(values, MonoObject*, i)));
  }
  return properties;
}

// The arguments are converted inside the lambda so that what PropertiesOf throws is raised within
// NativeCall; an exception leaving a noexcept function would end the process. The properties are
// read whatever `type` is, so a bad array fails even for a type that ignores them.
void ThinkingTrack(std::int32_t type, MonoString* str, MonoArray* keys, MonoArray* values) noexcept {
  NativeCall([&] { SDKManager::ThinkingTrack(type, TextOf(str), PropertiesOf(keys, values)); });
}

// Plain functions around calls on the instance: NoArgument and OneText take a function's address
// as their template argument, and an expression such as Instance().LoadAd() has none.
void CSJInstance() { CSJSdkMgr::Instance(); }
void CSJInitSdk() { CSJSdkMgr::Instance().InitSdk(); }
void CSJLoadAd() { CSJSdkMgr::Instance().LoadAd(); }
void CSJShowExpressRewardAd(const std::string& unitId) { CSJSdkMgr::Instance().ShowExpressRewardAd(unitId); }

void TapTapInstance() { TapTapSdkMgr::Instance(); }
void TapTapLogin() { TapTapSdkMgr::Instance().TapTapLogin(); }
void TapTapFetchMomentNotification() { TapTapSdkMgr::Instance().FetchMomentNotification(); }

// Written out because the forms used below serve functions with no argument or one text, and this
// one takes a number.
void TapTapSetLevel(std::int32_t level) noexcept {
  NativeCall([&] { TapTapSdkMgr::SetLevel(level); });
}

void TapTapOnCharge(MonoString* orderId, MonoString* product, std::int64_t amount) noexcept {
  NativeCall([&] { TapTapSdkMgr::OnCharge(TextOf(orderId), TextOf(product), amount); });
}

void TapTapOpenMoment(std::int32_t orientation) noexcept {
  NativeCall([&] { TapTapSdkMgr::Instance().OpenMoment(orientation); });
}

// The delegate stays alive while native code holds it; null takes the callback away.
void TapTapSetMomentCallback(MonoObject* callback) noexcept {
  // One callback is held at a time: each call replaces the one before.
  NativeCall([&] {
    TapTapSdkMgr::onTapMomentCallback = DelegateAdapters::Take<void(std::int32_t, std::string)>(callback);
  });
}

void OrvaneInit(std::int32_t receiverId) noexcept {
  NativeCall([&] {
    // dynamic_cast passes null through, so an id without an object and the id of something other
    // than a game object both reach the throw.
    const auto* receiver = dynamic_cast<const engine::GameObject*>(engine::Object::FindById(receiverId));
    if (receiver == nullptr)
      throw std::invalid_argument("OrvaneSDK.Init: the receiver is not a live game object");
    OrvaneSDK::Init(*receiver);
  });
}

void OrvanePayment(std::int32_t amount, MonoString* orderId, MonoString* serverId, MonoString* productName,
                   MonoString* productDesc) noexcept {
  NativeCall([&] {
    OrvaneSDK::Payment(amount, TextOf(orderId), TextOf(serverId), TextOf(productName), TextOf(productDesc));
  });
}

MonoString* OrvaneReadMetadataString(MonoString* key) noexcept {
  // ManagedText also runs inside the lambda, so a failure while making the managed string is
  // raised within NativeCall too.
  return NativeCall([&] { return ManagedText(OrvaneSDK::ReadMetadataString(TextOf(key))); });
}

std::int32_t OrvaneReadMetadataInt(MonoString* key, std::int32_t defaultValue) noexcept {
  return NativeCall([&] { return OrvaneSDK::ReadMetadataInt(TextOf(key), defaultValue); });
}

}  // namespace

// Must run before managed code first uses one of these methods: Mono looks an internal call up by
// name and throws when it finds none.
void RegisterSdkServiceInternalCalls() {
  const auto bind = [](std::string_view method, auto function) {
    // "CopyStr" becomes "Quarle.Native.SdkServiceNative::CopyStr". The name carries no parameter
    // types and Mono does not compare them, so a changed signature here needs the same change in
    // the managed declaration.
    engine::ClrRuntime::AddInternalCall("Quarle.Native.SdkServiceNative::" + std::string(method), function);
  };
  bind("CopyStr", &OneText<&SDKManager::CopyStr>);
  bind("ThinkingTrack", &ThinkingTrack);
  bind("AdjustTrack", &OneText<&SDKManager::AdjustTrack>);

  bind("CSJInstance", &NoArgument<&CSJInstance>);
  bind("CSJInitSdk", &NoArgument<&CSJInitSdk>);
  bind("CSJLoadAd", &NoArgument<&CSJLoadAd>);
  bind("CSJShowExpressRewardAd", &OneText<&CSJShowExpressRewardAd>);

  bind("TapTapInstance", &NoArgument<&TapTapInstance>);
  bind("TapTapLogin", &NoArgument<&TapTapLogin>);
  // Bound directly, without a wrapper like TapTapLogin's, because SetUser needs no instance.
  bind("TapTapSetUser", &OneText<&TapTapSdkMgr::SetUser>);
  bind("TapTapSetLevel", &TapTapSetLevel);
  bind("TapTapOnCharge", &TapTapOnCharge);
  bind("TapTapFetchMomentNotification", &NoArgument<&TapTapFetchMomentNotification>);
  bind("TapTapOpenMoment", &TapTapOpenMoment);
  bind("TapTapSetMomentCallback", &TapTapSetMomentCallback);

  bind("OrvaneInit", &OrvaneInit);
  bind("OrvaneLogin", &NoArgument<&OrvaneSDK::Login>);
  bind("OrvaneSwitchAccount", &NoArgument<&OrvaneSDK::SwitchAccount>);
  bind("OrvanePayment", &OrvanePayment);
  bind("OrvaneReadMetadataString", &OrvaneReadMetadataString);
  bind("OrvaneReadMetadataInt", &OrvaneReadMetadataInt);
  bind("OrvaneShowToast", &OneText<&OrvaneSDK::ShowToast>);
  bind("OrvaneExitGame", &NoArgument<&OrvaneSDK::ExitGame>);
}

}  // namespace quarle
