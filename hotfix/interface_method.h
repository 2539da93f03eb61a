#pragma once
// One method of a framework interface as an interpreted (hot-fix) object implements it: found
// on the object's class at the first call and kept, then invoked on that object. What the
// two cross-binding adaptors forward through.

#include <mono/metadata/object-forward.h>
#include <mono/utils/mono-forward.h>

#include "engine/clr/clr_object.h"

namespace quarle {

class InterfaceMethod {
 public:
  // `interfaceName` in corlib, e.g. "System.Runtime.CompilerServices", "IAsyncStateMachine".
  InterfaceMethod(const char* nameSpace, const char* interfaceName, const char* method, int paramCount)
      : nameSpace_(nameSpace), interfaceName_(interfaceName), method_(method), paramCount_(paramCount) {}

  // Invokes the method on `target` with `args` (paramCount of them). Throws ClrError when
  // the object does not implement it, ClrException when it throws.
  void Invoke(const engine::ClrObject& target, void** args);
  bool Resolved() const { return resolved_ != nullptr; }

 private:
  MonoMethod* Resolve(MonoObject* target);

  const char* nameSpace_;
  const char* interfaceName_;
  const char* method_;
  int paramCount_;
  MonoMethod* resolved_ = nullptr;
};

}  // namespace quarle
