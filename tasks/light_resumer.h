#pragma once
// A resumer by value (a task reference and an id), never pooled: the element of the
// manager's next-frame lists, so a next-frame wait costs no resumer object.

#include <cstdint>
#include <utility>

#include "tasks/c_task.h"

namespace quarle {

class LightResumer {
 public:
  LightResumer() = default;
  LightResumer(CTask<void> routine, std::uint64_t id) : routine(std::move(routine)), id(id) {}

  // Steps the marker task if it is still the use it was made for; otherwise does nothing.
  void Resume() const {
    if (routine && routine->Id() == id) routine->Step();
  }
  void Reset() {
    routine = {};
    id = 0;
  }

  CTask<void> routine;
  std::uint64_t id = 0;
};

}  // namespace quarle
