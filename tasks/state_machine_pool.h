#pragma once
// The boxes that hold task bodies. A C++ coroutine frame is the body box of its task, so the
// pool hands out raw blocks keyed by their size (rounded up to 16 bytes): every coroutine of
// the same frame size, and every host box of the same size, shares one idle stack. In steady
// state a frame is always a block given back by an earlier task. An idle block links to the
// next idle block of its size through its own first word, so giving a block back never
// allocates.

#include <array>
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
    const std::size_t rounded = Rounded(size);
    if (rounded > kIndexedLimit) [[unlikely]]
      return AllocateLarge(rounded);
    IdleBlock*& head = small_[rounded / kGranule];
    if (head == nullptr) return ::operator new(rounded);
    IdleBlock* block = head;
    head = block->next;
    --idle_;
    return block;
  }

  void Deallocate(void* block, std::size_t size) noexcept {
    --liveCount;
    if (detail::poolsClosed) [[unlikely]] {
      ::operator delete(block);
      return;
    }
    const std::size_t rounded = Rounded(size);
    if (rounded > kIndexedLimit) [[unlikely]]
      return DeallocateLarge(block, rounded);
    Push(small_[rounded / kGranule], block);
  }

  // Frees every idle block; liveCount is not changed.
  void Clear() noexcept;
  int IdleCount() const noexcept { return idle_; }
  // "handed out/idle", e.g. "3/12".
  std::string Report() const { return std::to_string(liveCount) + "/" + std::to_string(IdleCount()); }

  // Blocks handed out minus blocks given back.
  int liveCount = 0;

 private:
  struct IdleBlock {
    IdleBlock* next;
  };
  static constexpr std::size_t kGranule = 16;
  // Frames up to this size are found by index; larger ones by a short linear search.
  static constexpr std::size_t kIndexedLimit = 4096;

  static constexpr std::size_t Rounded(std::size_t size) {
    return (size + kGranule - 1) / kGranule * kGranule;
  }

  void Push(IdleBlock*& head, void* block) noexcept {
    auto* idle = ::new (block) IdleBlock{head};
    head = idle;
    ++idle_;
  }
  void* AllocateLarge(std::size_t rounded);
  void DeallocateLarge(void* block, std::size_t rounded) noexcept;

  std::array<IdleBlock*, kIndexedLimit / kGranule + 1> small_{};
  // Larger sizes: one head per size, found by a linear search (rare; a vector entry is
  // made when a block of a new size is first handed out, so giving back never allocates).
  std::vector<std::pair<std::size_t, IdleBlock*>> large_;
  int idle_ = 0;
};

}  // namespace quarle
