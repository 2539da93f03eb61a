#pragma once
// A setting that the hot-fix code sees as a static field of a framework class. The value lives
// here until a hot-fix domain binds the field; from then on the managed field is the one
// storage both sides read and write, so what either side sets is what the other reads.
//
//   static inline SharedField<bool> IsForcedUpdate{false};
//   AppSetting::IsForcedUpdate = reply.IsForcedUpdate;   // hot-fix code reads it at once
//   if (AppSetting::IsForcedUpdate) ...                  // and sees what hot-fix code wrote
//   Mgr::UI->LoadUI(path, node);                          // a slot of a pointer reads as one
//
// Main thread only, as every setting.

#include <memory>
#include <ostream>
#include <type_traits>
#include <utility>

namespace quarle {

template <typename T>
class SharedField {
 public:
  // Where a bound field's value lives.
  class Storage {
   public:
    virtual ~Storage() = default;
    virtual T Get() const = 0;
    virtual void Set(T value) = 0;
  };

  SharedField(T initial) : value_(initial) {}
  SharedField(const SharedField&) = delete;
  SharedField& operator=(const SharedField&) = delete;

  operator T() const { return storage_ ? storage_->Get() : value_; }
  // A slot of a pointer reads as the pointer: Mgr::UI->LoadUI(...).
  T operator->() const requires std::is_pointer_v<T> { return T(*this); }
  SharedField& operator=(T value) {
    if (storage_) {
      storage_->Set(value);
    } else {
      value_ = value;
    }
    return *this;
  }

  friend bool operator==(const SharedField& field, const T& value) { return T(field) == value; }
  friend std::ostream& operator<<(std::ostream& out, const SharedField& field) { return out << T(field); }

  // The current value moves into `storage` (null: back into this object).
  void Bind(std::unique_ptr<Storage> storage) {
    const T current = *this;
    storage_ = std::move(storage);
    *this = current;
  }

 private:
  T value_;
  std::unique_ptr<Storage> storage_;
};

}  // namespace quarle
