#pragma once
// Idle objects whose type derives from T, one last-in-first-out stack per exact type, so a
// reused object never needs a conversion. The stack of a type is found through a small
// index assigned to that type on its first use (no hashing, no locks), and T tells the
// pool the exact type of an object through its virtual PoolSlot().

#include <string>
#include <vector>

#include "tasks/ref.h"

namespace quarle {

namespace detail {
// Index of the stack for exact type U among the pools of base T; -1 until first use.
template <typename T>
inline constinit int nextPoolSlot = 0;
template <typename T, typename U>
inline constinit int poolSlot = -1;
}  // namespace detail

template <typename T, typename U>
int PoolSlotOf() noexcept {
  int& slot = detail::poolSlot<T, U>;
  if (slot < 0) slot = detail::nextPoolSlot<T> ++;
  return slot;
}

template <typename T>
class TypedPool {
 public:
  constexpr TypedPool() = default;
  TypedPool(const TypedPool&) = delete;
  TypedPool& operator=(const TypedPool&) = delete;
  ~TypedPool() { Clear(); }

  // The object given back last for exactly U, or a new default-constructed U.
  template <typename U>
  Ref<U> Get() {
    ++liveCount;
    std::vector<T*>& stack = GetPool(PoolSlotOf<T, U>());
    if (stack.empty()) return Ref<U>(new U());
    U* object = static_cast<U*>(stack.back());
    stack.pop_back();
    object->inPool_ = false;
    return Ref<U>::Adopt(object);
  }

  // Pushes the object on the stack of its exact type; the pool keeps the reference.
  void Release(Ref<T> object) {
    --liveCount;
    T* raw = object.get();
    std::vector<T*>& stack = GetPool(raw->PoolSlot());
    stack.push_back(raw);
    raw->inPool_ = true;
    object.Detach();
  }

  // Drops every stack and the pool's references to the idle objects; an idle object that
  // nobody else holds is destroyed. liveCount is not changed.
  void Clear() noexcept {
    std::vector<std::vector<T*>> stacks;
    stacks.swap(pools);
    for (auto& stack : stacks)
      for (T* object : stack) object->DropRef();
  }

  int IdleCount() const {
    int idle = 0;
    for (const auto& stack : pools) idle += static_cast<int>(stack.size());
    return idle;
  }
  // "handed out/idle", e.g. "3/12".
  std::string Report() const { return std::to_string(liveCount) + "/" + std::to_string(IdleCount()); }

  // Objects handed out minus objects given back.
  int liveCount = 0;

 private:
  std::vector<T*>& GetPool(int slot) {
    if (static_cast<std::size_t>(slot) >= pools.size()) pools.resize(static_cast<std::size_t>(slot) + 1);
    return pools[static_cast<std::size_t>(slot)];
  }

  std::vector<std::vector<T*>> pools;
};

}  // namespace quarle
