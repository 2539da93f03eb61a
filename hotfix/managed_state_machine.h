#pragma once
// The body of a native task that runs an `async CTask` (or `async CTask<T>`) method of the
// hot-fix code: each Advance steps the method's boxed state machine through its
// IAsyncStateMachine adaptor (MoveNext). The compiler's MoveNext catches the method's own
// errors and hands them to the builder (SetException), so the tree rules are the native ones.
// What still comes out of MoveNext is a failure to call it, which ends the tree too, or an
// error raised by a stop callback while the tree was being ended, which escapes the step as
// it would from a C++ body.

#include <cstdint>
#include <exception>

#include "hotfix/async_state_machine_adaptor.h"
#include "tasks/task_routine.h"

namespace quarle {

template <typename T>
class ManagedStateMachine {
 public:
  ManagedStateMachine(TaskRoutine<T>& task, IAsyncStateMachineAdaptor adaptor)
      : task_(&task), id_(task.Id()), adaptor_(std::move(adaptor)) {}

  void Advance() {
    try {
      adaptor_.MoveNext();
    } catch (...) {
      if (task_->Id() != id_) throw;
      task_->SetException(std::current_exception());
    }
  }

  const IAsyncStateMachineAdaptor& Adaptor() const { return adaptor_; }

 private:
  TaskRoutine<T>* task_;  // not counted: the task owns this body
  std::uint64_t id_;
  IAsyncStateMachineAdaptor adaptor_;
};

}  // namespace quarle
