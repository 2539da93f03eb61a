#pragma once
// The per-frame call: one static method taking one float and returning nothing, such as
// the hot-fix "Update(float)". After its first call that worked it goes through a native
// thunk, so a call does no look-up, builds no argument array and boxes nothing; a managed
// exception still comes back as ClrException and the next call works as before.
//
// Making the thunk runs the class's type initialiser, so nothing of it is made before the
// first call: resolving the call at load runs no code of the class. The first calls go
// through the runtime's invoke, which reports a failed initialiser as the runtime's own
// TypeInitializationException with its cause, every time, as the managed code would see it.

#include <mono/metadata/object-forward.h>
#include <mono/utils/mono-forward.h>

namespace quarle::engine {

class ClrMethod;

class ClrFloatCall {
 public:
  ClrFloatCall() = default;
  // Throws ClrError unless `method` is static, takes one float and returns void.
  explicit ClrFloatCall(const ClrMethod& method);

  explicit operator bool() const { return method_ != nullptr; }
  // Throws ClrError on an empty call, ClrException when the method throws.
  void Call(float value) const;

 private:
  using Thunk = void (*)(float, MonoException**);

  void FirstCall(float value) const;

  MonoDomain* domain_ = nullptr;
  MonoMethod* method_ = nullptr;
  mutable Thunk thunk_ = nullptr;
};

}  // namespace quarle::engine
