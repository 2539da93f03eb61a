/*
 * Calls one static void method that takes a float, first through Mono's invoke and later through a
 * native thunk. The constructor tests the signature once, because the thunk is called through a
 * fixed C type that checks nothing. The thunk is stored only after an invoke that did not throw,
 * so a failing first call takes the same path next time.
 */
#include "engine/clr/clr_float_call.h"

#include <mono/metadata/loader.h>
#include <mono/metadata/metadata.h>
#include <mono/metadata/object.h>


#include "engine/clr/clr_error.h"
#include "engine/clr/clr_method.h"
#include "engine/clr/clr_runtime.h"

namespace quarle::engine {

ClrFloatCall::ClrFloatCall(const ClrMethod& method) {
  if (!method) throw ClrError("per-frame call of an empty method");
  MonoMethodSignature* signature = mono_method_signature(method.Raw());
  // Mono keeps its place in the parameter list here; null asks for the first parameter.
  void* iterator = nullptr;
  MonoType* parameter = signature != nullptr && mono_signature_get_param_count(signature) == 1
                            ? mono_signature_get_params(signature, &iterator)
                            : nullptr;
  const bool fits = method.IsStatic() && parameter != nullptr && !mono_type_is_byref(parameter) &&
                    mono_type_get_type(parameter) == MONO_TYPE_R4 &&
                    mono_type_get_type(mono_signature_get_return_type(signature)) == MONO_TYPE_VOID;
  if (!fits) throw ClrError(method.FullName() + " is not a static void method taking one float");
  domain_ = method.Domain();
  method_ = method.Raw();
}

void ClrFloatCall::Call(float value) const {
  if (method_ == nullptr) throw ClrError("per-frame call without a method");
  ClrRuntime::EnterDomain(domain_);
  // FirstCall has already run the method with this value, so going on to the thunk would run it
  // twice.
  if (thunk_ == nullptr) [[unlikely]] {
    FirstCall(value);
    return;
  }
  MonoException* exception = nullptr;
  thunk_(value, &exception);
  if (exception != nullptr) throw ClrException::FromManaged(reinterpret_cast<MonoObject*>(exception));
}

void ClrFloatCall::FirstCall(float value) const {
  ClrMethod::RefuseUnloadableClass(domain_, method_);
  // Mono takes a value-type argument as a pointer to its bytes, so the float needs no boxing.
  void* args[] = {&value};
  MonoObject* exception = nullptr;
  mono_runtime_invoke(method_, nullptr, args, &exception);
  if (exception != nullptr) throw ClrException::FromManaged(exception);
  // The class is initialised now; the thunk's C signature is the managed one plus a trailing
  // exception out-parameter.
  thunk_ = reinterpret_cast<Thunk>(mono_method_get_unmanaged_thunk(method_));
  if (thunk_ == nullptr) throw ClrError("no native entry for " + ClrMethod(domain_, method_).FullName());
}

}  // namespace quarle::engine
