#pragma once
// The ready-made waits a body awaits (class-wide operations of RoutineBase):
//   WaitForNextFrame()        a marker task the pump completes in the next frame's Update;
//   WaitForSeconds(s)         ends in the first step at which game time reached the time of
//                             its first step plus s (at once for s <= 0);
//   WaitUntil(condition)      tests `condition` in its first step, then once per frame;
//   WaitForCustomYieldInstruction(c), WaitForResumer(r), WaitForAsyncOperation(op).
// Each is a child of the task that creates it and is awaited in the same step. Frame-based
// waits cost one pooled marker task per frame they wait.

#include <concepts>
#include <utility>

#include "tasks/c_task.h"
#include "tasks/custom_yield_instruction.h"
#include "tasks/resumer.h"

namespace quarle {

namespace detail {
template <typename T>
CTask<T> AwaitResumer(Ref<IResumer<T>> resumer) {
  co_return co_await *resumer;
}
CTask<void> AwaitResumer(Ref<IResumer<void>> resumer);
}  // namespace detail

// The condition lives in the body's frame; what it refers to must outlive the wait.
template <std::predicate F>
CTask<void> RoutineBase::WaitUntil(F condition) {
  while (!condition()) co_await WaitForNextFrame();
}

template <typename T>
CTask<T> RoutineBase::WaitForResumer(IResumer<T>& resumer) {
  return detail::AwaitResumer<T>(Ref<IResumer<T>>(&resumer));
}

}  // namespace quarle
