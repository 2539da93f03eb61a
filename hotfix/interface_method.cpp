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
  MonoMethod* implemented = declared != nullptr ? mono_object_get_virtual_method(target, declared) : nullptr;
  if (implemented == nullptr) {
    throw engine::ClrError(engine::ClrObject(target).TypeName() + " does not implement " + interfaceName_ +
                           "." + method_);
  }
  return implemented;
}

void InterfaceMethod::Invoke(const engine::ClrObject& target, void** args) {
  MonoObject* object = target.Get();
  if (object == nullptr)
    throw engine::ClrError(std::string(interfaceName_) + "." + method_ + " called on null");
  engine::ClrRuntime::EnterDomain(mono_object_get_domain(object));
  if (resolved_ == nullptr) resolved_ = Resolve(object);
  // Methods of value types (the compiler's state machines are structs) take the unboxed value.
  void* self = mono_class_is_valuetype(mono_object_get_class(object)) ? mono_object_unbox(object) : object;
  MonoObject* exception = nullptr;
  mono_runtime_invoke(resolved_, self, args, &exception);
  if (exception != nullptr) throw engine::ClrException::FromManaged(exception);
}

}  // namespace quarle
