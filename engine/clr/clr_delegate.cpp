/*
 * Binds managed methods to delegates and calls delegates from native code. Creation runs the
 * managed CreateDelegate and hands its result to the constructor, which checks the object and
 * looks up its Invoke method once. Later calls run that stored method on the held object.
 */
#include "engine/clr/clr_delegate.h"

#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/debug-helpers.h>
#include <mono/metadata/object.h>
#include <mono/metadata/reflection.h>

#include "engine/clr/clr_error.h"
#include "engine/clr/clr_method.h"
#include "engine/clr/clr_runtime.h"
#include "engine/clr/clr_type.h"

namespace quarle::engine {
namespace {

// System.Delegate.CreateDelegate(Type, object, MethodInfo): binds static and instance
// methods alike and checks the signature the way C# does.
MonoMethod* CreateDelegateMethod() {
  // The search runs on the first call only and its result is kept, even a null one, which Create
  // tests for. The parameter list in the description picks one of several CreateDelegate
  // overloads.
  static MonoMethod* method = [] {
    MonoMethodDesc* description =
        mono_method_desc_new(":CreateDelegate(System.Type,object,System.Reflection.MethodInfo)", 1);
    MonoMethod* found = mono_method_desc_search_in_class(
        description, mono_class_from_name(mono_get_corlib(), "System", "Delegate"));
    mono_method_desc_free(description);
    return found;
  }();
  return method;
}

}  // namespace

ClrDelegate::ClrDelegate(ClrObject object) : object_(std::move(object)) {
  // mono_object_get_class would read through a null pointer, so an empty delegate stops here with
  // invoke_ still null.
  if (!object_) return;
  MonoClass* type = mono_object_get_class(object_.Get());
  if (!mono_class_is_delegate(type))
    throw ClrError("object of type " + object_.TypeName() + " is not a delegate");
  invoke_ = mono_get_delegate_invoke(type);
}

ClrDelegate ClrDelegate::Create(const ClrType& delegateType, const ClrMethod& method,
                                const ClrObject& target) {
  if (!delegateType || !method) throw ClrError("creating a delegate needs a delegate type and a method");
  if (!mono_class_is_delegate(delegateType.Raw()))
    throw ClrError(delegateType.FullName() + " is not a delegate type");
  MonoMethod* create = CreateDelegateMethod();
  if (create == nullptr) throw ClrError("System.Delegate.CreateDelegate is missing from the runtime");
  MonoDomain* domain = delegateType.Domain();
  ClrRuntime::EnterDomain(domain);
  // Each reflection object goes into a handle as soon as it is made, so allocating the second
  // cannot let the collector take the first.
  ClrObject type(
      reinterpret_cast<MonoObject*>(mono_type_get_object(domain, mono_class_get_type(delegateType.Raw()))));
  ClrObject info(reinterpret_cast<MonoObject*>(mono_method_get_object(domain, method.Raw(), nullptr)));
  const ClrValue created = ClrMethod(domain, create).Invoke({type, target, info});
  return ClrDelegate(created.AsObject());
}

ClrValue ClrDelegate::Invoke(std::span<const ClrValue> args) const {
  // Empty also when the delegate's domain has been unloaded.
  if (object_.Get() == nullptr) throw ClrError("invoking an empty delegate");
  // The domain is read from the delegate object, not taken from whichever one is current.
  return ClrMethod(mono_object_get_domain(object_.Get()), invoke_).InvokeOn(object_, args);
}

}  // namespace quarle::engine
