// Internal calls of Quarle.Native.BindingNative: the host's state, its calls by name into the
// hot-fix code, and the JSON mapper.
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>
#include <mono/metadata/reflection.h>

#include <stdexcept>
#include <vector>

#include "engine/clr/clr_arguments.h"
#include "engine/clr/clr_runtime.h"
#include "hotfix/ilr_mgr.h"
#include "hotfix/json_mapper.h"
#include "hotfix/native_call.h"
#include "hotfix/natives.h"
#include "shell/mgr.h"

namespace quarle {
namespace {

MonoBoolean HasILRMgr() { return Mgr::ILR != nullptr; }
// The order of the tests matters: without a host, appdomain() must not be reached. A host whose
// domain is not set yet answers true to HasILRMgr and false here.
MonoBoolean HasHotFixDomain() { return Mgr::ILR != nullptr && Mgr::ILR->appdomain() != nullptr; }

// Throws when there is no host, so call it inside a NativeCall body as the functions below do; a
// C++ exception must not unwind through managed frames.
ILRMgr& Host() {
  if (Mgr::ILR == nullptr) throw std::logic_error("ILRMgr: there is no hot-fix host");
  return *Mgr::ILR;
}

// The managed arguments as the host passes them on: primitives and texts by value, the rest as
// objects.
std::vector<engine::ClrValue> ArgumentsOf(MonoArray* args) {
  std::vector<engine::ClrValue> values;
  // A null array means a call without arguments and gives an empty list.
  const std::uintptr_t count = args != nullptr ? mono_array_length(args) : 0;
  // Elements are read as object references, so the managed array must be an object[] with its
  // numbers boxed; an int[] would have its values taken for pointers.
  for (std::uintptr_t i = 0; i < count; ++i)
    values.push_back(engine::ClrArguments::ResultOf(mono_array_get(args, MonoObject*, i)));
  return values;
}

void CallHotFix(MonoString* method, MonoArray* args) {
  // Whatever the hot-fix method returns is not passed back; Invoke is the call for a result.
  NativeCall([&] { Host().CallHotFix(TextOf(method), ArgumentsOf(args)); });
}

MonoObject* Invoke(MonoString* typeName, MonoString* method, MonoArray* args) {
  return NativeCall([&] {
    // The result travels the opposite way to the arguments: ArgumentsOf unpacks managed objects
    // into ClrValues, and Box makes a managed object of the ClrValue returned.
    return engine::ClrArguments::Box(Host().Invoke(TextOf(typeName), TextOf(method), ArgumentsOf(args)));
  });
}

MonoString* CallHotFixGetLang(MonoString* key, std::int32_t type) {
  return NativeCall([&] { return ManagedText(Host().CallHotFixGetLang(TextOf(key), type)); });
}

void SetIsDebug(MonoBoolean isDebug) {
  NativeCall([&] { Host().SetIsDebug(isDebug != 0); });
}

MonoObject* JsonToObject(MonoString* json, MonoReflectionType* type) {
  return NativeCallRaising<JsonMappingError>("JsonException", [&] {
    // This is an invalid_argument and not a JsonMappingError, so it is outside the type that is
    // paired with JsonException here.
    if (json == nullptr) throw std::invalid_argument("JsonMapper.ToObject: no text");
    // Goes from the System.Type object to its MonoType and then to the class the mapper fills:
    // typeof(int) arrives as the class of System.Int32.
    return JsonMapper::ToObject(TextOf(json), mono_class_from_mono_type(mono_reflection_type_get_type(type)));
  });
}

MonoString* JsonToJson(MonoObject* value) {
  return NativeCallRaising<JsonMappingError>("JsonException",
                                             [&] { return ManagedText(JsonMapper::ToJson(value)); });
}

}  // namespace

// Has to run before managed code first calls one of these methods, because Mono resolves an
// internal call by name at that point and raises an exception if it is not registered.
void RegisterBindingNatives() {
  using engine::ClrRuntime;
  const std::string prefix = "Quarle.Native.BindingNative::";
  ClrRuntime::AddInternalCall(prefix + "HasILRMgr", &HasILRMgr);
  ClrRuntime::AddInternalCall(prefix + "HasHotFixDomain", &HasHotFixDomain);
  ClrRuntime::AddInternalCall(prefix + "JsonToObject", &JsonToObject);
  ClrRuntime::AddInternalCall(prefix + "JsonToJson", &JsonToJson);
  ClrRuntime::AddInternalCall(prefix + "CallHotFix", &CallHotFix);
  ClrRuntime::AddInternalCall(prefix + "Invoke", &Invoke);
  ClrRuntime::AddInternalCall(prefix + "CallHotFixGetLang", &CallHotFixGetLang);
  ClrRuntime::AddInternalCall(prefix + "SetIsDebug", &SetIsDebug);
}

}  // namespace quarle
