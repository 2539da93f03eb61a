#pragma once
// A managed delegate held by native code: the handle keeps it (and whatever its closure
// captured) alive until the last copy goes, and Invoke calls it like C# would, with its
// Invoke signature.

#include <mono/metadata/object-forward.h>

#include <initializer_list>
#include <span>

#include "engine/clr/clr_object.h"
#include "engine/clr/clr_value.h"

namespace quarle::engine {

class ClrMethod;
class ClrType;

class ClrDelegate {
 public:
  ClrDelegate() = default;
  // Throws ClrError when `object` is not a delegate. A null object gives an empty delegate.
  explicit ClrDelegate(ClrObject object);
  explicit ClrDelegate(MonoObject* object) : ClrDelegate(ClrObject(object)) {}
  // A new delegate of `delegateType` bound to `method` (on `target` for an instance
  // method). A signature that does not fit is the runtime's ArgumentException.
  static ClrDelegate Create(const ClrType& delegateType, const ClrMethod& method,
                            const ClrObject& target = {});

  explicit operator bool() const { return static_cast<bool>(object_); }
  const ClrObject& Object() const { return object_; }

  // Throws ClrError on an empty delegate or arguments that do not fit, ClrException when
  // the delegate throws.
  ClrValue Invoke(std::span<const ClrValue> args = {}) const;
  ClrValue Invoke(std::initializer_list<ClrValue> args) const {
    return Invoke(std::span(args.begin(), args.size()));
  }

 private:
  ClrObject object_;
  MonoMethod* invoke_ = nullptr;
};

}  // namespace quarle::engine
