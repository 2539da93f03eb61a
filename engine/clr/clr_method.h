#pragma once
// A managed method, invoked with an array of ClrValue. Each argument is converted to its
// parameter's type (a primitive to the primitive, or boxed for an object parameter; text
// to a string; an object checked against the parameter's class); one that does not fit
// is a ClrError before anything runs. A managed exception comes back as ClrException.

#include <mono/metadata/object-forward.h>
#include <mono/utils/mono-forward.h>

#include <initializer_list>
#include <span>
#include <string>

#include "engine/clr/clr_value.h"

namespace quarle::engine {

class ClrMethod {
 public:
  ClrMethod() = default;
  ClrMethod(MonoDomain* domain, MonoMethod* method) : domain_(domain), method_(method) {}

  explicit operator bool() const { return method_ != nullptr; }
  MonoMethod* Raw() const { return method_; }
  MonoDomain* Domain() const { return domain_; }
  std::string Name() const;
  // "HotFix_Quarle.Main:Update (single)".
  std::string FullName() const;
  int ParamCount() const;
  bool IsStatic() const;

  // A static method. Throws ClrError for an instance method or an empty ClrMethod.
  ClrValue Invoke(std::span<const ClrValue> args = {}) const;
  ClrValue Invoke(std::initializer_list<ClrValue> args) const {
    return Invoke(std::span(args.begin(), args.size()));
  }
  // An instance method on `self` (virtual methods dispatch to the override).
  ClrValue InvokeOn(const ClrObject& self, std::span<const ClrValue> args = {}) const;
  ClrValue InvokeOn(const ClrObject& self, std::initializer_list<ClrValue> args) const {
    return InvokeOn(self, std::span(args.begin(), args.size()));
  }

  // Throws ClrError when the class of `method` cannot be set up in `domain`, before a call
  // into it would end the process.
  static void RefuseUnloadableClass(MonoDomain* domain, MonoMethod* method);

 private:
  ClrValue Call(MonoObject* self, std::span<const ClrValue> args) const;

  MonoDomain* domain_ = nullptr;
  MonoMethod* method_ = nullptr;
};

}  // namespace quarle::engine
