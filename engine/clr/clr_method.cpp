/*
 * Describes and invokes one managed method through Mono's embedding API. The public entry points
 * refuse an empty method and a mismatch between static and instance calls, then both go through
 * Call. Call enters the method's domain, picks the override, checks that its class loads, converts
 * the arguments and invokes. Misuse surfaces as ClrError, while an exception thrown by managed
 * code becomes ClrException.
 */
#include "engine/clr/clr_method.h"

#include <mono/metadata/class.h>
#include <mono/metadata/debug-helpers.h>
#include <mono/metadata/loader.h>
#include <mono/metadata/object.h>

#include <cstdint>

#include "engine/clr/clr_arguments.h"
#include "engine/clr/clr_error.h"
#include "engine/clr/clr_runtime.h"
#include "engine/clr/clr_type.h"

namespace quarle::engine {
namespace {

// MethodAttributes.Static of ECMA-335 (II.23.1.10); Mono's installed headers lack it.
constexpr std::uint32_t kMethodAttributeStatic = 0x0010;

}  // namespace

void ClrMethod::RefuseUnloadableClass(MonoDomain* domain, MonoMethod* method) {
  // The runtime raises a class that cannot be set up (a base type or an assembly it names is
  // missing) as an exception no managed frame catches, which ends the process.
  MonoClass* type = mono_method_get_class(method);
  // Both steps must succeed: the class itself is set up first, then its vtable, which belongs to
  // one domain.
  if (mono_class_init(type) && mono_class_vtable(domain, type) != nullptr) return;
  throw ClrError(ClrMethod(domain, method).FullName() + " cannot be called: its class " + ClrType::NameOf(type) +
                 " cannot be loaded (a type or assembly it names is missing)");
}

std::string ClrMethod::Name() const { return method_ != nullptr ? mono_method_get_name(method_) : ""; }

std::string ClrMethod::FullName() const {
  if (method_ == nullptr) return {};
  // The 1 asks for the parameter types too, which tells overloads apart in error messages. Mono
  // allocates the text, so it is copied before mono_free.
  char* name = mono_method_full_name(method_, 1);
  std::string result = name;
  mono_free(name);
  return result;
}

int ClrMethod::ParamCount() const {
  // The count leaves out `this`. A result of 0 can also mean an empty method or an unreadable
  // signature.
  MonoMethodSignature* signature = method_ != nullptr ? mono_method_signature(method_) : nullptr;
  return signature != nullptr ? static_cast<int>(mono_signature_get_param_count(signature)) : 0;
}

bool ClrMethod::IsStatic() const {
  // For example, flags 0x0096 & 0x0010 give 0x0010, so static; 0x0086 gives 0. An empty method
  // also answers false.
  return method_ != nullptr && (mono_method_get_flags(method_, nullptr) & kMethodAttributeStatic) != 0;
}

ClrValue ClrMethod::Invoke(std::span<const ClrValue> args) const {
  // Tested before IsStatic, which would otherwise report an empty method as an instance method.
  if (method_ == nullptr) throw ClrError("invoking an empty method");
  if (!IsStatic()) throw ClrError(FullName() + " is an instance method; call it on an object");
  return Call(nullptr, args);
}

ClrValue ClrMethod::InvokeOn(const ClrObject& self, std::span<const ClrValue> args) const {
  if (method_ == nullptr) throw ClrError("invoking an empty method");
  if (IsStatic()) throw ClrError(FullName() + " is static; call it without an object");
  if (!self) throw ClrError(FullName() + " called on a null object");
  return Call(self.Get(), args);
}

ClrValue ClrMethod::Call(MonoObject* self, std::span<const ClrValue> args) const {
  ClrRuntime::EnterDomain(domain_);
  MonoMethod* target = method_;
  void* instance = nullptr;
  if (self != nullptr) {
    // The virtual look-up below relies on the object really being of the method's class or one
    // derived from it.
    if (mono_object_isinst(self, mono_method_get_class(method_)) == nullptr) {
      throw ClrError(FullName() + " called on an object of type " + ClrObject(self).TypeName());
    }
    target = mono_object_get_virtual_method(self, method_);
    // Methods of value types take the unboxed value as `this`.
    instance = mono_class_is_valuetype(mono_method_get_class(target)) ? mono_object_unbox(self) : self;
  }
  // Checks the class of the resolved target, since its code is what runs.
  RefuseUnloadableClass(domain_, target);
  ClrArguments arguments(target, args);
  MonoObject* exception = nullptr;
  MonoObject* result = mono_runtime_invoke(target, instance, arguments.Params(), &exception);
  // Tested before the result is used, as a call that threw has no meaningful result.
  if (exception != nullptr) throw ClrException::FromManaged(exception);
  return ClrArguments::ResultOf(result);
}

}  // namespace quarle::engine
