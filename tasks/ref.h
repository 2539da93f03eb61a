#pragma once
// Shared ownership of pooled objects (tasks, resumers). Every holder of a task or a resumer
// (a pool's idle stack, a parent's child list, a manager slot, a handle, a registered
// continuation, the caller) keeps one count, so an object is never destroyed while anyone
// still refers to it. Counts are plain integers: everything here runs on the main thread.

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

namespace quarle {

template <typename T>
class TypedPool;

class RefCounted {
 private:
  int refs_ = 0;  // first: the flag below and a derived class's small fields share its word

 public:
  RefCounted(const RefCounted&) = delete;
  RefCounted& operator=(const RefCounted&) = delete;

  void AddRef() noexcept { ++refs_; }
  void DropRef() noexcept {
    if (--refs_ == 0) LastRefDropped();
  }
  int RefCount() const noexcept { return refs_; }

 protected:
  RefCounted() = default;
  virtual ~RefCounted() = default;
  // The last holder let go. Tasks go back to their pool from here; other objects die.
  virtual void LastRefDropped() noexcept { delete this; }
  // True while the object sits idle in a pool's stack (or was dropped from one by Clear).
  bool inPool_ = false;
  // The pool stack of the object's exact type, for objects a pool made; -1 otherwise.
  std::int16_t poolSlot_ = -1;

 private:
  template <typename T>
  friend class TypedPool;
};

// An intrusive counted reference. A moved-from Ref is empty.
template <typename T>
class Ref {
 public:
  Ref() noexcept = default;
  Ref(std::nullptr_t) noexcept {}  // NOLINT: an empty reference reads naturally as nullptr
  explicit Ref(T* object) noexcept : p_(object) {
    if (p_ != nullptr) p_->AddRef();
  }
  // Takes over a count the caller already holds (a pool handing out its idle object).
  static Ref Adopt(T* object) noexcept {
    Ref r;
    r.p_ = object;
    return r;
  }
  Ref(const Ref& other) noexcept : Ref(other.p_) {}
  Ref(Ref&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
  template <typename U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
  noexcept : Ref(other.get()) {}  // NOLINT: upcast
  template <typename U>
  requires std::is_convertible_v<U*, T*> Ref(Ref<U>&& other)
  noexcept : p_(other.Detach()) {}  // NOLINT: upcast
  ~Ref() {
    if (p_ != nullptr) p_->DropRef();
  }
  Ref& operator=(Ref other) noexcept {
    std::swap(p_, other.p_);
    return *this;
  }

  T* get() const noexcept { return p_; }
  T* operator->() const noexcept { return p_; }
  T& operator*() const noexcept { return *p_; }
  explicit operator bool() const noexcept { return p_ != nullptr; }
  // Gives up the reference without dropping its count.
  T* Detach() noexcept { return std::exchange(p_, nullptr); }

  friend bool operator==(const Ref& a, const Ref& b) noexcept { return a.p_ == b.p_; }

 private:
  T* p_ = nullptr;
};

}  // namespace quarle
