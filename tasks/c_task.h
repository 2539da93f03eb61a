#pragma once
// CTask<> and CTask<T>: the awaitable task that every asynchronous operation returns. An
// asynchronous method is a coroutine returning one:
//
//   CTask<int> LoadCount(std::string name) {
//     co_await RoutineBase::WaitForSeconds(0.5f);   // a wait
//     int n = co_await CountAsync(name);            // another task (started by the await)
//     co_return n + 1;
//   }
//
// Calling it runs nothing: it takes a NotStarted task (a child of the task being stepped)
// with the coroutine frame as its body. The body runs when the task is awaited or given to
// a manager (RoutineManager::Run, CTaskExtension::Run). A CTask is a counted reference to the
// pooled TaskRoutine<T>; `->` reaches the task's operations (Id, IsDead, Stop, ...). A result
// is readable during the step of the awaiting body that sees the completion; afterwards the
// finished task goes back to the pool.

#include <coroutine>
#include <utility>

#include "tasks/detail/task_promise.h"
#include "tasks/ref.h"
#include "tasks/task_routine.h"

namespace quarle {

template <typename T>
class CTask {
 public:
  using promise_type = detail::TaskPromise<T>;
  using ResultType = T;
  using Routine = TaskRoutine<T>;

  CTask() noexcept = default;
  explicit CTask(Ref<Routine> routine) noexcept : routine_(std::move(routine)) {}

  // A NotStarted task without a body (for bodies that are not coroutines), child of Current.
  static CTask Create() { return CTask(RoutineBase::Get<Routine>(false)); }

  Routine* get() const noexcept { return routine_.get(); }
  Routine* operator->() const noexcept { return routine_.get(); }
  Routine& operator*() const noexcept { return *routine_; }
  const Ref<Routine>& ref() const noexcept { return routine_; }
  explicit operator bool() const noexcept { return static_cast<bool>(routine_); }
  friend bool operator==(const CTask& a, const CTask& b) noexcept { return a.routine_ == b.routine_; }

 private:
  Ref<Routine> routine_;
};

template <typename T>
CTask<T> RoutineBase::Continue(T result) {
  Ref<TaskRoutine<T>> routine = Get<TaskRoutine<T>>(false);
  routine->SetResult(std::move(result));
  return CTask<T>(std::move(routine));
}

namespace detail {

template <typename T>
CTask<T> TaskPromise<T>::get_return_object() {
  CTask<T> task(RoutineBase::Get<TaskRoutine<T>>(false));
  Bind(*task, std::coroutine_handle<TaskPromise>::from_promise(*this));
  return task;
}

inline CTask<void> TaskPromise<void>::get_return_object() {
  CTask<void> task(RoutineBase::Get<TaskRoutine<void>>(false));
  Bind(*task, std::coroutine_handle<TaskPromise>::from_promise(*this));
  return task;
}

inline void TaskPromise<void>::return_void() {
  if (Owns()) static_cast<TaskRoutine<void>*>(routine_)->SetResult();
}

inline TaskAwaiter<void, true> PromiseBase::await_transform(engine::AsyncOperation& asyncOperation) {
  return {RoutineExtensions::GetAwaiter(asyncOperation), this};
}

inline TaskAwaiter<void, true> PromiseBase::await_transform(CustomYieldInstruction& customYieldInstruction) {
  return {RoutineExtensions::GetAwaiter(customYieldInstruction), this};
}

inline TaskAwaiter<void, true> PromiseBase::await_transform(CustomYieldInstruction&& customYieldInstruction) {
  return await_transform(customYieldInstruction);
}

}  // namespace detail

}  // namespace quarle

// The manager's inline part of the next-frame wait (PromiseBase::WaitForNextFrame).
#include "tasks/routine_manager.h"  // IWYU pragma: export
