#pragma once
// How native tasks cross to the hot-fix code: as the pair (task object, id). Every managed
// CTask<T> is backed by a TaskRoutine<ClrValue> (a boxed value or a reference), a CTask by a
// TaskRoutine<void>, and the group of WaitForAll over CTask<T>[] by a
// TaskRoutine<std::vector<ClrValue>>.
//
// A task taken while no task is being stepped has no parent to hold it; managed code cannot
// hold a count, so such a task is kept here until the end of the frame (Mgr.ILR's late-frame
// step), as a C++ caller would keep its CTask for as long as its statement runs. One that is
// run or awaited by then lives on in its tree; one that is not goes back to the pool.

#include <cstdint>
#include <vector>

#include "engine/clr/clr_object.h"
#include "engine/clr/clr_value.h"
#include "tasks/c_task.h"

namespace quarle {

class HotFixTasks {
 public:
  using ValueTask = TaskRoutine<engine::ClrValue>;
  using ArrayTask = TaskRoutine<std::vector<engine::ClrValue>>;

  // The task of the pair while it is still in that use, else null.
  static RoutineBase* Live(void* task, std::uint64_t id) noexcept;
  // Live, or throws std::invalid_argument naming `what`.
  static RoutineBase& Require(void* task, std::uint64_t id, const char* what);
  // True when the pair's task has ended but its object has not been reset yet: its result is
  // still readable (the step of the awaiting body that sees the completion).
  static bool JustEnded(void* task, std::uint64_t id) noexcept;

  // The pair of `task` for managed code, keeping a count on it when it has no parent.
  static void* Hand(Ref<RoutineBase> task, std::uint64_t* id);
  template <typename T>
  static void* Hand(const CTask<T>& task, std::uint64_t* id) {
    return Hand(Ref<RoutineBase>(task.ref()), id);
  }
  // Keeps a parentless task (a marker that a resumer completes) past the end of the frame,
  // until it has ended: code outside any task body waits on it.
  static void KeepUntilEnd(Ref<RoutineBase> task);
  // At the end of the frame: lets go of the floating tasks, and of kept ones that have ended.
  static void ReleaseFloating() noexcept;
  static std::size_t FloatingCount() noexcept { return Floating().size(); }

  // The native task behind a managed CTask or CTask<T> object (what a hot-fix method
  // returned), or throws std::invalid_argument when the object is not one or its task ended.
  static Ref<RoutineBase> FromManaged(const engine::ClrObject& task);
  // The same for a managed CTask, as the C++ CTask<> that RoutineManager::Run takes.
  static CTask<void> TaskOf(const engine::ClrObject& task);
  // The same for a managed CTask<T>: its result is the boxed value or the reference.
  static CTask<engine::ClrValue> ValueTaskOf(const engine::ClrObject& task);

 private:
  static std::vector<Ref<RoutineBase>>& Floating();
  static std::vector<Ref<RoutineBase>>& Kept();
};

}  // namespace quarle
