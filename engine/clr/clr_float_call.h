#pragma once
// The per-frame call: one static method taking one float and returning nothing, such as
// the hot-fix "Update(float)". It is resolved once to a native thunk, so a call does no
// look-up, builds no argument array and boxes nothing; a managed exception still comes
// back as ClrException and the next call works as before.

#include <mono/metadata/object-forward.h>
#include <mono/utils/mono-forward.h>

namespace quarle::engine {

class ClrMethod;

class ClrFloatCall {
 public:
  ClrFloatCall() = default;
  // Throws ClrError unless `method` is static, takes one float and returns void.
  explicit ClrFloatCall(const ClrMethod& method);

  explicit operator bool() const { return thunk_ != nullptr; }
  // Throws ClrError on an empty call, ClrException when the method throws.
  void Call(float value) const;

 private:
  using Thunk = void (*)(float, MonoException**);

  MonoDomain* domain_ = nullptr;
  Thunk thunk_ = nullptr;
};

}  // namespace quarle::engine
