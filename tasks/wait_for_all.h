#pragma once
// RoutineBase::WaitForAll: one awaitable task over several tasks, finished when every one of
// them has finished. The form over CTask<T> gives their results, in the order the tasks were
// given (not the order they finished in). The given tasks belong to the group from then on:
// its continuation slot is theirs, and they go back to the pool when the group completes.
// A given task that is stopped from outside before it finished ends the awaiting tree with
// the error "WaitForAll: a task of the group was stopped before it finished".

#include <array>
#include <vector>

#include "tasks/c_task.h"
#include "tasks/detail/groups.h"

namespace quarle {

template <detail::RoutineRange R>
CTask<void> RoutineBase::WaitForAll(R&& routines) {
  return detail::Groups::All<void>(routines);
}

template <detail::TypedTaskRange R>
CTask<std::vector<detail::RangeResult<R>>> RoutineBase::WaitForAll(R&& routines) {
  return detail::Groups::All<std::vector<detail::RangeResult<R>>>(routines);
}

template <typename... Tasks>
requires detail::TaskList<Tasks...>
auto RoutineBase::WaitForAll(Tasks&&... routines) {
  using Result = typename detail::CommonResult<Tasks...>::Type;
  const std::array<RoutineBase*, sizeof...(Tasks)> members{detail::Groups::AsRoutine(routines)...};
  if constexpr (std::is_void_v<Result>) {
    return detail::Groups::All<void>(members);
  } else {
    return detail::Groups::All<std::vector<Result>>(members);
  }
}

}  // namespace quarle
