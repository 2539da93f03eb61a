#pragma once
// The single continuation slot of a task (`onFinish`): what runs when the task finishes
// normally. It names the task it steps together with that task's id at registration, so a
// continuation left behind for a task that was stopped, or reset and taken for another use,
// steps nothing. It holds a count on that task, so the object outlives the registration.
// A step continuation is never allocated; only a caller's callback is boxed.

#include <cstdint>
#include <functional>

#include "tasks/detail/fwd.h"

namespace quarle {

class Continuation {
 public:
  using StepFn = void (*)(RoutineBase&);
  // A group's own step (`StepAll`, `StepAny`), and what to do when the member holding the
  // continuation is stopped from outside before it finished (may be null).
  struct GroupSteps {
    StepFn step;
    StepFn stopped;
  };

  Continuation() noexcept = default;
  Continuation(Continuation&& other) noexcept;
  Continuation& operator=(Continuation&& other) noexcept;
  Continuation(const Continuation&) = delete;
  Continuation& operator=(const Continuation&) = delete;
  ~Continuation();

  // `Step()` of `routine`, as an awaiting body registers it.
  static Continuation StepOf(RoutineBase& routine) noexcept;
  // A group's continuation; `steps` is a table with static lifetime.
  static Continuation Group(RoutineBase& group, const GroupSteps& steps) noexcept;
  // A caller's callback (CTaskExtension.Run with onCompleted).
  static Continuation Callback(std::function<void()> callback);

  explicit operator bool() const noexcept { return routine_ != nullptr || callback_ != nullptr; }

  // Runs the continuation if its task is still in the use it was registered for.
  void Invoke();
  // Tells a group that the member holding this continuation was stopped without finishing.
  void NotifyStopped();
  // The task whose plain Step() this continues, when it is still in the same use; null for
  // groups, callbacks and stale registrations. Lets a finishing coroutine hand over to the
  // awaiting coroutine by symmetric transfer instead of a nested call.
  RoutineBase* StepTarget() const noexcept;

 private:
  void Drop() noexcept;

  RoutineBase* routine_ = nullptr;             // counted
  std::uint64_t id_ = 0;                       // routine_'s id at registration
  const GroupSteps* group_ = nullptr;          // null: the plain Step() of routine_
  std::function<void()>* callback_ = nullptr;  // owned; set when routine_ is null
};

}  // namespace quarle
