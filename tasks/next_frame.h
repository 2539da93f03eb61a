#pragma once
// What RoutineBase::WaitForNextFrame() returns. A coroutine body awaits it directly
// (`co_await RoutineBase::WaitForNextFrame()`): the pump then steps the waiting body itself
// in the next frame's Update, and no marker task is taken. Converted to a CTask<> (what a host
// body or a combinator needs), it becomes the marker task the pump completes in that Update.
// Either way the wait resumes in the same frame, after the same Flush.

#include "tasks/detail/fwd.h"

namespace quarle {

class NextFrame {
 public:
  NextFrame(const NextFrame&) = delete;
  NextFrame& operator=(const NextFrame&) = delete;

  // The marker task: Running, a child of the task being stepped, registered with its manager.
  operator CTask<void>() const;  // NOLINT: a wait reads as the task it stands for

 private:
  friend class RoutineBase;
  NextFrame() = default;
};

}  // namespace quarle
