#pragma once
// A task body that is not a C++ coroutine. The hot-fix host steps the state machines of C#
// `async` methods through it; any object with an Advance() operation works the same way:
//
//   CTask<int> task = CTask<int>::Create();      // a NotStarted task, child of Current
//   task->Start(MyStateMachine{task.get(), ...});  // boxes the body; runs nothing yet
//   return task;                                 // runs when awaited or given to a manager
//
// The body S is movable and has `void Advance()`, which runs it from its resume point until
// it waits on something unfinished or ends. Inside Advance it follows the builder protocol
// on its own task (hold it as a plain TaskRoutine<T>*: the task owns the box, and a counted
// reference from the body to its own task would keep both alive for ever):
//   - to await a task x: x->GetAwaiter() (which starts x and may run it to its end at
//     once); if x->IsCompleted(), read x->GetResult() and go on; otherwise remember x,
//     call task->AwaitOnCompleted(*x) and return from Advance. The next Advance is the
//     resumption: read x->GetResult() there. A resumer, an engine operation or a custom
//     wait condition is awaited through RoutineExtensions::GetAwaiter, which gives a task.
//   - at the end: task->SetResult(value) (SetResult() for CTask<>), then return.
//   - on an error: task->SetException(std::current_exception()), then return. Errors must
//     not leave Advance.
// The same tree rules hold as for coroutine bodies: the task's children are stopped before
// each Advance and swept after it; tasks created during Advance are its children; when the
// task was stopped while Advance ran, the step ends without touching it again (the body
// should check task->IsDead() before calling the builder again). The box is destroyed into
// stateMachinePool when the task is reset, after Advance has returned if it was running.

#include <new>
#include <utility>

#include "tasks/routine_base.h"

namespace quarle {

template <typename S>
class RoutineBase::StateMachineRef final : public RoutineBase::IStateMachineRef {
 public:
  explicit StateMachineRef(S body) : value(std::move(body)) {}

  // Boxes `body` in a block of stateMachinePool.
  static StateMachineRef* Make(S body) {
    void* block = stateMachinePool.Allocate(sizeof(StateMachineRef));
    try {
      return new (block) StateMachineRef(std::move(body));
    } catch (...) {
      stateMachinePool.Deallocate(block, sizeof(StateMachineRef));
      throw;
    }
  }

  void Advance() override { value.Advance(); }

  // The state machine itself; its resume point and locals persist here between steps.
  S value;

 private:
  ~StateMachineRef() = default;
  void Recycle() noexcept override {
    this->~StateMachineRef();
    stateMachinePool.Deallocate(this, sizeof(StateMachineRef));
  }
};

}  // namespace quarle
