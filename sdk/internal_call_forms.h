#pragma once
// The shapes of the SDK bridge's internal calls: a C++ operation bound as the body of an
// extern method of Quarle.Framework.dll, its texts converted and its errors raised in the
// managed caller (NativeCall).
//   ClrRuntime::AddInternalCall("Quarle.Native.SdkNative::BuyProduct", &OneText<&SDKManager::BuyProduct>);

#include <mono/metadata/object.h>

#include <optional>
#include <string>

#include "hotfix/native_call.h"

namespace quarle::internal_call_forms {

// No text crosses as null, as the managed callers expect of a missing activity.
inline MonoString* TextOrNull(const std::optional<std::string>& text) {
  return text ? ManagedText(*text) : nullptr;
}

template <void (*Operation)()>
void NoArgument() noexcept {
  NativeCall([] { Operation(); });
}

template <void (*Operation)(const std::string&)>
void OneText(MonoString* text) noexcept {
  NativeCall([&] { Operation(TextOf(text)); });
}

template <std::optional<std::string> (*Query)()>
MonoString* TextQuery() noexcept {
  return NativeCall([] { return TextOrNull(Query()); });
}

}  // namespace quarle::internal_call_forms
