#pragma once
// The boxes that hold task bodies. A C++ coroutine frame is the body box of its task, so the
// pool hands out raw blocks keyed by their size (rounded up to 16 bytes): every coroutine of
// the same frame size, and every host box of the same size, shares one idle stack. In steady
// state a frame is always a block given back by an earlier task.

#include <cstddef>
#include <new>
#include <string>
#include <utility>
#include <vector>

namespace quarle {

namespace detail {
// Set once the class-wide pools have been destroyed at process exit; blocks and objects
// given back after that are freed directly.
inline constinit bool poolsClosed = false;
}  // namespace detail

class StateMachinePool {
 public:
  constexpr StateMachinePool() = default;
  StateMachinePool(const StateMachinePool&) = delete;
  StateMachinePool& operator=(const StateMachinePool&) = delete;
  ~StateMachinePool() { Clear(); }

  void* Allocate(std::size_t size) {
    ++liveCount;
    std::vector<void*>& stack = StackFor(Rounded(size));
    if (stack.empty()) return ::operator new(Rounded(size));
    void* block = stack.back();
    stack.pop_back();
    return block;
  }

  void Deallocate(void* block, std::size_t size) noexcept {
    --liveCount;
    if (detail::poolsClosed) {
      ::operator delete(block);
      return;
    }
    try {
      StackFor(Rounded(size)).push_back(block);
    } catch (...) {
      ::operator delete(block);  // no room to keep it idle: free it instead
    }
  }

  // Frees every idle block; liveCount is not changed.
  void Clear() noexcept;
  int IdleCount() const;
  // "handed out/idle", e.g. "3/12".
  std::string Report() const { return std::to_string(liveCount) + "/" + std::to_string(IdleCount()); }

  // Blocks handed out minus blocks given back.
  int liveCount = 0;

 private:
  static constexpr std::size_t kGranule = 16;
  // Frames up to this size are found by index; larger ones by a short linear search.
  static constexpr std::size_t kIndexedLimit = 4096;

  static std::size_t Rounded(std::size_t size) { return (size + kGranule - 1) / kGranule * kGranule; }

  std::vector<void*>& StackFor(std::size_t rounded) {
    if (rounded <= kIndexedLimit) {
      const std::size_t index = rounded / kGranule;
      if (index >= small_.size()) small_.resize(kIndexedLimit / kGranule + 1);
      return small_[index];
    }
    for (auto& [size, stack] : large_)
      if (size == rounded) return stack;
    large_.emplace_back(rounded, std::vector<void*>{});
    return large_.back().second;
  }

  std::vector<std::vector<void*>> small_;
  std::vector<std::pair<std::size_t, std::vector<void*>>> large_;
};

}  // namespace quarle
