#include "tasks/state_machine_pool.h"

namespace quarle {

void StateMachinePool::Clear() noexcept {
  for (auto& stack : small_)
    for (void* block : stack) ::operator delete(block);
  for (auto& entry : large_)
    for (void* block : entry.second) ::operator delete(block);
  std::vector<std::vector<void*>>().swap(small_);
  std::vector<std::pair<std::size_t, std::vector<void*>>>().swap(large_);
}

int StateMachinePool::IdleCount() const {
  std::size_t idle = 0;
  for (const auto& stack : small_) idle += stack.size();
  for (const auto& entry : large_) idle += entry.second.size();
  return static_cast<int>(idle);
}

}  // namespace quarle
