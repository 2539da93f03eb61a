#pragma once
// RoutineBase::WaitForAny: one awaitable task over several tasks, finished when the first of
// them finishes; the others are stopped and go back to the pool with the group. Tasks after
// one that finished while being started are never started. The form over CTask<T> gives the
// result of the first finished task in the given order. A task stopped from outside does
// not count as finished.

#include <array>

#include "tasks/c_task.h"
#include "tasks/detail/groups.h"

namespace quarle {

template <detail::RoutineRange R>
CTask<void> RoutineBase::WaitForAny(R&& routines) {
  return detail::Groups::Any<void>(routines);
}

template <detail::TypedTaskRange R>
CTask<detail::RangeResult<R>> RoutineBase::WaitForAny(R&& routines) {
  return detail::Groups::Any<detail::RangeResult<R>>(routines);
}

template <typename... Tasks>
requires detail::TaskList<Tasks...>
auto RoutineBase::WaitForAny(Tasks&&... routines) {
  using Result = typename detail::CommonResult<Tasks...>::Type;
  const std::array<RoutineBase*, sizeof...(Tasks)> members{detail::Groups::AsRoutine(routines)...};
  return detail::Groups::Any<Result>(members);
}

}  // namespace quarle
