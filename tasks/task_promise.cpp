#include "tasks/c_task.h"
#include "tasks/routine_manager.h"

namespace quarle::detail {

void PromiseBase::unhandled_exception() noexcept {
  // Reset while it ran: nobody is left to tell.
  if (!Owns()) return;
  try {
    routine_->OnException(std::current_exception());
  } catch (...) {
    RoutineBase::KeepEscaped(std::current_exception());  // a stop callback raised
  }
}

std::coroutine_handle<> PromiseBase::SuspendOn(RoutineBase& awaited) noexcept {
  // A body whose task is already dead waits for nothing: nothing could step it again.
  if (Owns() && !routine_->IsDead()) awaited.OnCompleted(Continuation::StepOf(*routine_));
  return EndStep();
}

void PromiseBase::WaitForNextFrame() const {
  // The checks of RoutineBase::WaitForNextFrame have run in the call that made the wait.
  if (RoutineBase* waiter = Waiter()) waiter->manager->AddNextFrameWait(*waiter, waiter->SuspendOnWait());
}

}  // namespace quarle::detail
