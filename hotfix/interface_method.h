#pragma once
// One method of a framework interface as an interpreted (hot-fix) object implements it: found
// on the object's class at the first call and kept, then invoked on that object. What the
// two cross-binding adaptors forward through.

#include <mono/metadata/object-forward.h>
#include <mono/utils/mono-forward.h>

#include "engine/clr/clr_domain.h"
#include "engine/clr/clr_object.h"
#include "engine/clr/clr_type.h"

namespace quarle {

class InterfaceMethod {
 public:
  // `interfaceName` in corlib, e.g. "System.Runtime.CompilerServices", "IAsyncStateMachine".
  InterfaceMethod(const char* nameSpace, const char* interfaceName, const char* method, int paramCount)
      : nameSpace_(nameSpace), interfaceName_(interfaceName), method_(method), paramCount_(paramCount) {}

  // Invokes the method on `target` with `args` (paramCount of them), in `domain` (null: the
  // target's own). Throws ClrError when the object does not implement it (nothing is kept
  // then), ClrException when it throws.
  void Invoke(const engine::ClrObject& target, void** args, MonoDomain* domain = nullptr);
  bool Resolved() const { return resolved_ != nullptr; }

  // The corlib type `nameSpace`.`name` in `domain`; empty when corlib lacks it.
  static engine::ClrType CorlibType(const engine::ClrDomain& domain, const char* nameSpace, const char* name);

 private:
  MonoMethod* Resolve(MonoObject* target);

  const char* nameSpace_;
  const char* interfaceName_;
  const char* method_;
  int paramCount_;
  MonoMethod* resolved_ = nullptr;
};

}  // namespace quarle
