/*
 * Exposes the C++ SDK bridge to managed code as internal calls. Registration binds each name to a
 * plain function: those with special shapes are written out here, the rest are made from the
 * templates of internal_call_forms. A generic Java call converts its managed arguments, picks the
 * result type by number, runs SDKManager::CallJavaFunction and boxes what comes back. The bodies
 * that convert or call run inside NativeCall, which turns C++ exceptions into managed ones.
 */
#include "sdk/sdk_internal_calls.h"

#include <mono/metadata/object.h>

#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "engine/clr/clr_arguments.h"
#include "engine/clr/clr_runtime.h"
#include "hotfix/native_call.h"
#include "sdk/internal_call_forms.h"
#include "sdk/sdk_manager.h"

namespace quarle {
namespace {

using engine::ClrValue;
using engine::ClrValueKind;
using engine::JavaArgs;
using namespace internal_call_forms;

// What the managed generic CallJavaFunction<T> asks for; the numbers are SDKManager.cs's.
enum class ResultKind : std::int32_t {
  // Managed callers pass these as bare numbers, so a value changed on one side alone selects the
  // wrong result type.
  Void = 0,
  Bool = 1,
  Int = 2,
  Long = 3,
  Float = 4,
  Double = 5,
  Text = 6
};

// The elements of the managed `params object[]`, as the Java bridge carries them.
JavaArgs ArgsOf(MonoArray* parms) {
  JavaArgs args;
  // A null array counts as no arguments, the same as an empty one.
  if (parms == nullptr) return args;
  const auto count = mono_array_length(parms);
  for (std::uintptr_t i = 0; i < count; ++i) {
    const ClrValue v = engine::ClrArguments::ResultOf(mono_array_get(parms, MonoObject*, i));
    switch (v.Kind()) {
      case ClrValueKind::Null:
        // A null still takes its place in the list; skipping it would shift the arguments after
        // it.
        args.emplace_back();
        break;
      case ClrValueKind::Bool:
        args.emplace_back(v.AsBool());
        break;
      case ClrValueKind::Int32:
        args.emplace_back(v.AsInt32());
        break;
      case ClrValueKind::Int64:
        args.emplace_back(v.AsInt64());
        break;
      case ClrValueKind::Float:
        args.emplace_back(v.AsFloat());
        break;
      case ClrValueKind::Double:
        args.emplace_back(v.AsDouble());
        break;
      case ClrValueKind::String:
        args.emplace_back(v.AsString());
        break;
      case ClrValueKind::Object:
        // Thrown while the arguments are still being gathered, so no Java method has run yet. The
        // index counts from 0.
        throw std::invalid_argument("CallJavaFunction: argument " + std::to_string(i) + " is a " +
                                    v.AsObject().TypeName() + ", which cannot be passed to Java");
    }
  }
  return args;
}

// The activity's result boxed for the managed caller; null without an activity.
template <typename T>
MonoObject* CallBoxed(const std::string& funcName, const JavaArgs& args) {
  // The optional keeps a missing activity apart from a real false, 0 or empty text, which are
  // boxed as values and do not become null.
  const std::optional<T> result = SDKManager::CallJavaFunction<std::optional<T>>(funcName, args);
  return result ? engine::ClrArguments::Box(ClrValue(*result)) : nullptr;
}

MonoObject* CallJavaFunction(MonoString* funcName, MonoArray* parms, std::int32_t kind) noexcept {
  return NativeCall([&]() -> MonoObject* {
    const std::string name = TextOf(funcName);
    // Arguments are converted before the kind is looked at, so an unsupported one is reported for
    // every kind.
    const JavaArgs args = ArgsOf(parms);
    switch (static_cast<ResultKind>(kind)) {
      case ResultKind::Void:
        SDKManager::CallJavaFunction(name, args);
        return nullptr;
      case ResultKind::Bool:
        return CallBoxed<bool>(name, args);
      case ResultKind::Int:
        return CallBoxed<std::int32_t>(name, args);
      case ResultKind::Long:
        return CallBoxed<std::int64_t>(name, args);
      case ResultKind::Float:
        return CallBoxed<float>(name, args);
      case ResultKind::Double:
        return CallBoxed<double>(name, args);
      case ResultKind::Text:
        return CallBoxed<std::string>(name, args);
    }
    // Reached when the number matches no enumerator, for example 7. The switch has no default, so
    // the compiler can still warn when a new kind lacks a case.
    throw std::invalid_argument("CallJavaFunction: unknown result kind " + std::to_string(kind));
  });
}

void CallMethod(MonoString* methodName, MonoString* param) noexcept {
  NativeCall([&] { SDKManager::CallMethod(TextOf(methodName), TextOf(param)); });
}

MonoString* CallReturnMethod(MonoString* methodName, MonoString* param) noexcept {
  return NativeCall(
      [&] { return TextOrNull(SDKManager::CallReturnMethod(TextOf(methodName), TextOf(param))); });
}

// These two only read or write a flag, with nothing to convert and nothing that throws, so they do
// without NativeCall.
MonoBoolean GetHaveAd() noexcept { return SDKManager::haveAd; }
void SetHaveAd(MonoBoolean value) noexcept { SDKManager::haveAd = value != 0; }

}  // namespace

void RegisterSDKManagerInternalCalls() {
  static bool registered = false;
  // Later calls stop here, so each name is bound once, including those of the services registered
  // at the end.
  if (registered) return;
  registered = true;

  const auto bind = [](std::string_view method, auto function) {
    // The runtime matches an extern method by this full name, so each name below must equal the
    // managed one letter for letter, "GoogelSignout" included.
    engine::ClrRuntime::AddInternalCall("Quarle.Native.SdkNative::" + std::string(method), function);
  };
  bind("CallJavaFunction", &CallJavaFunction);
  bind("GetHaveAd", &GetHaveAd);
  bind("SetHaveAd", &SetHaveAd);
  bind("CallMethod", &CallMethod);
  bind("CallReturnMethod", &CallReturnMethod);
  // The operation is a template argument, so each binding is a separate plain function with
  // nothing captured, which is what a function pointer needs.
  bind("GoogleLogin", &NoArgument<&SDKManager::GoogleLogin>);
  bind("GoogelSignout", &NoArgument<&SDKManager::GoogelSignout>);
  bind("GoogleRevokeAccess", &NoArgument<&SDKManager::GoogleRevokeAccess>);
  bind("QueryAllSkuDetails", &OneText<&SDKManager::QueryAllSkuDetails>);
  bind("BuyProduct", &OneText<&SDKManager::BuyProduct>);
  bind("Alipay", &OneText<&SDKManager::Alipay>);
  bind("WXpay", &OneText<&SDKManager::WXpay>);
  bind("RequestGoogleChanel", &NoArgument<&SDKManager::RequestGoogleChanel>);
  bind("GetUniqueIdentificationCode", &TextQuery<&SDKManager::GetUniqueIdentificationCode>);
  bind("GetTestChannel", &TextQuery<&SDKManager::GetTestChannel>);
  bind("LoadRewardedAd", &NoArgument<&SDKManager::LoadRewardedAd>);
  bind("ShowRewardedVideo", &NoArgument<&SDKManager::ShowRewardedVideo>);
  RegisterSdkServiceInternalCalls();
}

}  // namespace quarle
