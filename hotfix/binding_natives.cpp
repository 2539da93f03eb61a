// Internal calls of Quarle.Native.BindingNative: the host's state and the JSON mapper.
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>
#include <mono/metadata/reflection.h>

#include <stdexcept>

#include "engine/clr/clr_runtime.h"
#include "hotfix/ilr_mgr.h"
#include "hotfix/json_mapper.h"
#include "hotfix/native_call.h"
#include "hotfix/natives.h"
#include "shell/mgr.h"

namespace quarle {
namespace {

MonoBoolean HasILRMgr() { return Mgr::ILR != nullptr; }
// The null test must come first, since appdomain() is called through the same pointer.
MonoBoolean HasHotFixDomain() { return Mgr::ILR != nullptr && Mgr::ILR->appdomain() != nullptr; }

// The work runs inside NativeCallRaising because a C++ exception must not unwind through managed
// frames. JsonMappingError is paired there with the managed name JsonException.
MonoObject* JsonToObject(MonoString* json, MonoReflectionType* type) {
  return NativeCallRaising<JsonMappingError>("JsonException", [&] {
    if (json == nullptr) throw std::invalid_argument("JsonMapper.ToObject: no text");
    // The managed Type object is unwrapped to its MonoType and then to the MonoClass that the
    // mapper takes.
    return JsonMapper::ToObject(TextOf(json), mono_class_from_mono_type(mono_reflection_type_get_type(type)));
  });
}

MonoString* JsonToJson(MonoObject* value) {
  return NativeCallRaising<JsonMappingError>("JsonException",
                                             [&] { return ManagedText(JsonMapper::ToJson(value)); });
}

}  // namespace

// Mono finds an internal call by its "Namespace.Class::Method" name, so these strings must match
// the managed extern declarations exactly. Registration has to happen before managed code first
// calls one of them.
void RegisterBindingNatives() {
  using engine::ClrRuntime;
  const std::string prefix = "Quarle.Native.BindingNative::";
  ClrRuntime::AddInternalCall(prefix + "HasILRMgr", &HasILRMgr);
  ClrRuntime::AddInternalCall(prefix + "HasHotFixDomain", &HasHotFixDomain);
  ClrRuntime::AddInternalCall(prefix + "JsonToObject", &JsonToObject);
  ClrRuntime::AddInternalCall(prefix + "JsonToJson", &JsonToJson);
}

}  // namespace quarle
