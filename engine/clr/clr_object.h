#pragma once
// A managed object as C++ holds it: a shared strong GC handle, so copies are cheap and
// the object lives as long as any copy does. Get() returns the current address, which
// stays valid only until managed code runs again (the collector may move the object).

#include <mono/metadata/object-forward.h>

#include <memory>
#include <string>

namespace quarle::engine {

class ClrGcHandle;

class ClrObject {
 public:
  ClrObject() = default;
  // A null `object` gives an empty ClrObject.
  explicit ClrObject(MonoObject* object);

  MonoObject* Get() const;
  explicit operator bool() const { return handle_ != nullptr; }
  // Full name of the object's class, e.g. "HotFix_Quarle.Counter".
  std::string TypeName() const;
  // The managed ToString(); throws ClrException when it throws. Empty object: "".
  std::string ToString() const;
  // Same object (reference identity); two empty objects are the same.
  bool operator==(const ClrObject& other) const { return Get() == other.Get(); }

 private:
  std::shared_ptr<const ClrGcHandle> handle_;
};

}  // namespace quarle::engine
