#include "tasks/c_task.h"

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

void PromiseBase::SuspendOn(RoutineBase& awaited) noexcept {
  // A body whose task is already dead waits for nothing: nothing could step it again.
  if (Owns() && !routine_->IsDead()) awaited.OnCompleted(Continuation::StepOf(*routine_));
  SuspendStep();
}

}  // namespace quarle::detail
