/*
 * Serves blocks above the indexed limit from one idle stack per rounded size, and frees all idle
 * blocks.
 */
#include "tasks/state_machine_pool.h"

namespace quarle {

void* StateMachinePool::AllocateLarge(std::size_t rounded) {
  for (auto& [size, head] : large_) {
    if (size != rounded) continue;
    if (head == nullptr) return ::operator new(rounded);
    IdleBlock* block = head;
    head = block->next;
    --idle_;
    return block;
  }
  // First block of this size: a 5000-byte request arrives as 5008 and gets its own entry.
  large_.emplace_back(rounded, nullptr);
  return ::operator new(rounded);
}

void StateMachinePool::DeallocateLarge(void* block, std::size_t rounded) noexcept {
  for (auto& [size, head] : large_) {
    if (size == rounded) {
      Push(head, block);
      return;
    }
  }
  ::operator delete(block);  // not a block of this pool's sizes: nothing to keep it in
}

void StateMachinePool::Clear() noexcept {
  auto freeAll = [](IdleBlock*& head) {
    while (head != nullptr) ::operator delete(std::exchange(head, head->next));
  };
  for (auto& head : small_) freeAll(head);
  // Entries stay with null heads, so blocks still handed out can come back without allocating.
  for (auto& entry : large_) freeAll(entry.second);
  idle_ = 0;
}

}  // namespace quarle
