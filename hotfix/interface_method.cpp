/*
 * Runs one interface method on a managed object through Mono. Invoke refuses a null target, enters
 * the domain, finds the implementation through Resolve on the first call and then runs it, turning
 * a managed exception into a C++ one. The found method stays in resolved_ and belongs to the first
 * target's class, so later targets must be of that class.
 */
#include "hotfix/interface_method.h"

#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/image.h>
#include <mono/metadata/object.h>

#include <string>

#include "engine/clr/clr_error.h"
#include "engine/clr/clr_runtime.h"

namespace quarle {

MonoMethod* InterfaceMethod::Resolve(MonoObject* target) {
  MonoClass* iface = mono_class_from_name(mono_get_corlib(), nameSpace_, interfaceName_);
  MonoMethod* declared =
      iface != nullptr ? mono_class_get_method_from_name(iface, method_, paramCount_) : nullptr;
  // The runtime aborts on a virtual look-up of an interface the object does not implement.
  const bool implements =
      declared != nullptr && mono_class_is_assignable_from(iface, mono_object_get_class(target));
  // The declaration in the interface has no body; this maps it to the method that the target's own
  // class supplies for it.
  MonoMethod* implemented = implements ? mono_object_get_virtual_method(target, declared) : nullptr;
  if (implemented == nullptr) {
    throw engine::ClrError(engine::ClrObject(target).TypeName() + " does not implement " + interfaceName_ +
                           "." + method_);
  }
  return implemented;
}

engine::ClrType InterfaceMethod::CorlibType(const engine::ClrDomain& domain, const char* nameSpace,
                                            const char* name) {
  return engine::ClrType(domain.Raw(), mono_class_from_name(mono_get_corlib(), nameSpace, name));
}

void InterfaceMethod::Invoke(const engine::ClrObject& target, void** args, MonoDomain* domain) {
  MonoObject* object = target.Get();
  if (object == nullptr)
    throw engine::ClrError(std::string(interfaceName_) + "." + method_ + " called on null");
  // Mono runs managed code in the thread's current domain, so this comes before both the look-up
  // and the call.
  engine::ClrRuntime::EnterDomain(domain != nullptr ? domain : mono_object_get_domain(object));
  if (resolved_ == nullptr) resolved_ = Resolve(object);
  // Methods of value types (the compiler's state machines are structs) take the unboxed value.
  void* self = mono_class_is_valuetype(mono_object_get_class(object)) ? mono_object_unbox(object) : object;
  MonoObject* exception = nullptr;
  // With the exception slot given, a managed throw comes back here as an object instead of
  // unwinding through native frames.
  mono_runtime_invoke(resolved_, self, args, &exception);
  if (exception != nullptr) throw engine::ClrException::FromManaged(exception);
}

}  // namespace quarle
