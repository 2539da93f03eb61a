#include "hotfix/cross_binding_adaptors.h"

#include <mono/metadata/appdomain.h>
#include <mono/metadata/attrdefs.h>
#include <mono/metadata/class.h>
#include <mono/metadata/image.h>
#include <mono/metadata/metadata.h>
#include <mono/metadata/object.h>
#include <mono/metadata/reflection.h>
#include <mono/metadata/tokentype.h>

#include <map>
#include <stdexcept>

#include "engine/clr/clr_domain.h"
#include "engine/clr/clr_error.h"
#include "engine/clr/clr_runtime.h"
#include "engine/clr/clr_string.h"
#include "engine/clr/clr_type.h"
#include "engine/log/engine_log.h"

namespace quarle {
namespace {

// The native adaptor objects of this host and the interface each one forwards.
struct NativeAdaptor {
  const char* name;
  const char* interfaceName;
};
// The order matters: AsyncStateMachine uses element 0 and Disposable element 1.
constexpr NativeAdaptor kNativeAdaptors[] = {
    {"IAsyncStateMachineAdaptor", "System.Runtime.CompilerServices.IAsyncStateMachine"},
    {"IDisposableAdaptor", "System.IDisposable"},
};

std::map<MonoDomain*, std::vector<CrossBindingAdaptors::Entry>>& Registered() {
  static std::map<MonoDomain*, std::vector<CrossBindingAdaptors::Entry>> registered;
  // Entries of an unloaded domain would be found again by a later one at the same address.
  [[maybe_unused]] static const bool released =
      engine::ClrDomain::AtUnload([](MonoDomain* domain) { Registered().erase(domain); });
  return registered;
}

MonoObject* Get(MonoObject* instance, const char* property) {
  MonoClass* type = mono_object_get_class(instance);
  MonoMethod* getter = nullptr;
  // The getter may be declared on a base class, so the search climbs until one is found. A
  // property that exists nowhere in the chain gives null.
  for (MonoClass* at = type; at != nullptr && getter == nullptr; at = mono_class_get_parent(at))
    getter = mono_class_get_method_from_name(at, (std::string("get_") + property).c_str(), 0);
  if (getter == nullptr) return nullptr;
  MonoObject* exception = nullptr;
  // The getter found may be a base declaration; the virtual lookup picks the override of the
  // instance's real class.
  MonoObject* value =
      mono_runtime_invoke(mono_object_get_virtual_method(instance, getter), instance, nullptr, &exception);
  // A getter that throws leaves here as a ClrException, so null is not used to signal that case.
  if (exception != nullptr) throw engine::ClrException::FromManaged(exception);
  return value;
}

// Why `type` cannot be registered, or "" with `entry` filled.
std::string Make(MonoDomain* domain, MonoClass* type, MonoClass* adaptorBase,
                 CrossBindingAdaptors::Entry& entry) {
  MonoMethod* constructor = mono_class_get_method_from_name(type, ".ctor", 0);
  // An abstract class can have a constructor too, so the flag is tested separately before an
  // object is allocated.
  if (constructor == nullptr || (mono_class_get_flags(type) & MONO_TYPE_ATTR_ABSTRACT) != 0)
    return "it has no parameterless constructor";
  MonoObject* instance = mono_object_new(domain, type);
  // The handle keeps the instance alive while the constructor and the getters run managed code,
  // which can start a collection.
  engine::ClrObject held(instance);
  MonoObject* exception = nullptr;
  mono_runtime_invoke(constructor, instance, nullptr, &exception);
  if (exception != nullptr)
    return "its constructor failed: " + engine::ClrException::FromManaged(exception).Message();
  // This check precedes the property reads, so Get is only used on subclasses of
  // CrossBindingAdaptor.
  if (adaptorBase == nullptr || !mono_class_is_subclass_of(type, adaptorBase, false))
    return "it is not a CrossBindingAdaptor";
  auto* baseType = reinterpret_cast<MonoReflectionType*>(Get(held.Get(), "BaseCLRType"));
  auto* adaptorName = reinterpret_cast<MonoString*>(Get(held.Get(), "AdaptorName"));
  if (baseType == nullptr || adaptorName == nullptr) return "it names no interface or adaptor object";
  entry.adaptorClass = engine::ClrType::NameOf(type);
  entry.interfaceName =
      engine::ClrType::NameOf(mono_class_from_mono_type(mono_reflection_type_get_type(baseType)));
  entry.adaptorName = engine::ClrStringToUtf8(adaptorName);
  // The entry is filled before the last checks, so a caller must go by the returned text and
  // discard the entry when it is not empty.
  entry.instance = std::move(held);
  for (const NativeAdaptor& native : kNativeAdaptors) {
    if (entry.adaptorName != native.name) continue;
    // Both names have to agree: a class naming IDisposableAdaptor passes with System.IDisposable
    // as its interface and is refused with any other.
    if (entry.interfaceName != native.interfaceName)
      return "its adaptor object " + entry.adaptorName + " forwards " + native.interfaceName + ", not " +
             entry.interfaceName;
    return {};
  }
  return "this host has no adaptor object " + entry.adaptorName;
}

}  // namespace

// Returns the domain's own list, not a copy. The list is cleared first, so a second call for the
// same domain replaces the earlier adaptors and invalidates pointers obtained from For. Without
// the marker attribute's class the list stays empty.
const std::vector<CrossBindingAdaptors::Entry>& CrossBindingAdaptors::Register(
    const engine::ClrDomain& domain, const engine::ClrAssembly& assembly) {
  MonoImage* image = assembly.Image();
  // The markers and the base class are the framework's, whichever assembly is searched.
  MonoClass* marker = domain.FindType("ILAdapterAttribute").Raw();
  MonoClass* adaptorBase = domain.FindType("CrossBindingAdaptor").Raw();
  std::vector<Entry>& entries = Registered()[domain.Raw()];
  entries.clear();
  if (marker == nullptr) return entries;
  // The scan runs managed constructors and getters, so the domain is entered before it starts.
  engine::ClrRuntime::EnterDomain(domain.Raw());
  const int rows = mono_image_get_table_rows(image, MONO_TABLE_TYPEDEF);
  // Row 1 is the <Module> pseudo-class.
  for (int row = 2; row <= rows; ++row) {
    // A type token is the table's tag combined with the row number: row 2 gives 0x02000002.
    MonoClass* type = mono_class_get(image, MONO_TOKEN_TYPE_DEF | row);
    if (type == nullptr) continue;
    MonoCustomAttrInfo* attributes = mono_custom_attrs_from_class(type);
    const bool marked = attributes != nullptr && mono_custom_attrs_has_attr(attributes, marker);
    // The attribute info is freed before the loop can continue, on both outcomes.
    if (attributes != nullptr) mono_custom_attrs_free(attributes);
    if (!marked) continue;
    Entry entry;
    const std::string why = Make(domain.Raw(), type, adaptorBase, entry);
    if (!why.empty()) {
      engine::EngineLog::Warning("the cross-binding adaptor " + engine::ClrType::NameOf(type) +
                                 " is not registered: " + why);
      continue;
    }
    entries.push_back(std::move(entry));
  }
  return entries;
}

// The pointer refers into the stored list and lasts until the next Register for that domain. If
// two adaptors name the same interface, the first registered wins.
const CrossBindingAdaptors::Entry* CrossBindingAdaptors::For(MonoDomain* domain,
                                                             std::string_view interfaceName) {
  // find is used rather than [], so that asking about an unknown domain does not add an empty list
  // for it.
  const auto found = Registered().find(domain);
  if (found == Registered().end()) return nullptr;
  for (const Entry& entry : found->second)
    if (entry.interfaceName == interfaceName) return &entry;
  return nullptr;
}

namespace {
// The registered entry serves only as permission: the factories below check that it exists and
// then build the native adaptor from the caller's instance, not from the entry's.
void Require(MonoDomain* domain, const char* interfaceName) {
  if (CrossBindingAdaptors::For(domain, interfaceName) == nullptr)
    throw std::invalid_argument(std::string("no cross-binding adaptor is registered for ") + interfaceName +
                                " in this hot-fix domain");
}
}  // namespace

IAsyncStateMachineAdaptor CrossBindingAdaptors::AsyncStateMachine(MonoDomain* domain,
                                                                  engine::ClrObject instance) {
  Require(domain, kNativeAdaptors[0].interfaceName);
  return IAsyncStateMachineAdaptor(std::move(instance), domain);
}

IDisposableAdaptor CrossBindingAdaptors::Disposable(MonoDomain* domain, engine::ClrObject instance) {
  Require(domain, kNativeAdaptors[1].interfaceName);
  return IDisposableAdaptor(std::move(instance), domain);
}

}  // namespace quarle
