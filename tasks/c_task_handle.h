#pragma once
// What Run hands back: the root and its id at that moment. The handle tells whether the root
// is still in that use and can stop it; a handle of a root whose object was released and
// taken again stays dead and leaves the new task alone.

#include <cstdint>
#include <utility>

#include "tasks/c_task.h"

namespace quarle {

class CTaskHandle {
 public:
  CTaskHandle() = default;  // dead
  explicit CTaskHandle(CTask<void> routine) : id(routine ? routine->Id() : 0), routine(std::move(routine)) {}

  bool IsDead() const noexcept { return !routine || id != routine->Id() || routine->Id() == 0; }
  void Stop() const {
    if (routine && id == routine->Id()) routine->Stop();
  }

 private:
  std::uint64_t id = 0;
  CTask<void> routine;
};

}  // namespace quarle
