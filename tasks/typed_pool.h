#pragma once
// Idle objects whose type derives from T, one last-in-first-out stack per exact type, so a
// reused object never needs a conversion. The stack of a type is found through a small
// index assigned to that type on its first use (no hashing, no locks), and T tells the
// pool the exact type of an object through its virtual PoolSlot().

#include <cstdint>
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
  inline Ref<U> Get() {
    ++liveCount;
    const int slot = PoolSlotOf<T, U>();
    std::vector<T*>& stack = GetPool(slot);
    if (stack.empty()) [[unlikely]] {
      Ref<U> made(new U());
      made->poolSlot_ = static_cast<std::int16_t>(slot);
      return made;
    }
    U* object = static_cast<U*>(stack.back());
    stack.pop_back();
    object->inPool_ = false;
    return Ref<U>::Adopt(object);
  }

  // Pushes the object on the stack of its exact type; the pool keeps the reference.
  void Release(Ref<T> object) {
    --liveCount;
    T* raw = object.get();
    // Objects made by the pool know their stack; others (made elsewhere) say it themselves.
    std::vector<T*>& stack = GetPool(raw->poolSlot_ >= 0 ? raw->poolSlot_ : raw->PoolSlot());
    stack.push_back(raw);
    raw->inPool_ = true;
    object.Detach();
  }

  // Drops every stack and the pool's references to the idle objects; an idle object that
  // nobody else holds is destroyed. liveCount is not changed.
  void Clear() noexcept {
    std::vector<std::vector<T*>> stacks;
    stacks.swap(pools);
    stackCount_ = 0;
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
    const auto index = static_cast<std::size_t>(slot);
    if (index >= stackCount_) [[unlikely]] {
      pools.resize(index + 1);
      stackCount_ = pools.size();
    }
    return pools[index];
  }

  std::vector<std::vector<T*>> pools;
  std::size_t stackCount_ = 0;  // pools.size(), kept apart: the check of every take and give-back
};

}  // namespace quarle
