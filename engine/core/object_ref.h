#pragma once
// A weak reference to an engine object: an instance id plus a pointer that is read only
// while the id is still alive. Reads as empty once the object is destroyed.

#include "engine/core/object.h"

namespace quarle::engine {

template <typename T>
class ObjectRef {
 public:
  ObjectRef() = default;
  ObjectRef(T* object)  // NOLINT: implicit on purpose, like a pointer
      : id_(object != nullptr ? object->GetInstanceID() : 0), ptr_(object) {}

  T* Get() const { return id_ != 0 && Object::IsAlive(id_) ? ptr_ : nullptr; }
  T* operator->() const { return Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  int id() const { return id_; }
  bool operator==(const ObjectRef& o) const { return id_ == o.id_; }

 private:
  int id_ = 0;
  T* ptr_ = nullptr;
};

}  // namespace quarle::engine
