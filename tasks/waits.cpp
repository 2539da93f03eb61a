#include "tasks/waits.h"

#include <stdexcept>

#include "engine/core/async_operation.h"
#include "engine/core/time.h"
#include "tasks/routine_manager.h"

namespace quarle {

void RoutineBase::RefuseNextFrame() {
  if (current == nullptr)
    throw std::logic_error("WaitForNextFrame must be called from a task body: no task is being stepped");
  if (current->id != currentId) ThrowDead();
  throw std::logic_error("WaitForNextFrame: the task being stepped runs under no manager");
}

NextFrame::operator CTask<void>() const {
  RoutineBase* const waiting = RoutineBase::current;
  Ref<TaskRoutine<void>> marker = RoutineBase::Get<TaskRoutine<void>>(true);
  waiting->manager->AddNextFrameResumer(LightResumer(CTask<void>(marker), marker->Id()));
  return CTask<void>(std::move(marker));
}

CTask<void> RoutineBase::WaitForSeconds(float seconds) {
  // Taken when the body first runs, not when the task is created.
  const float endTime = engine::Time::time() + seconds;
  while (engine::Time::time() < endTime) co_await WaitForNextFrame();
}

CTask<void> RoutineBase::WaitForCustomYieldInstruction(CustomYieldInstruction& customYieldInstruction) {
  while (customYieldInstruction.keepWaiting()) co_await WaitForNextFrame();
}

CTask<void> detail::AwaitResumer(Ref<IResumer<void>> resumer) { co_await *resumer; }

CTask<void> RoutineBase::WaitForResumer(IResumer<void>& resumer) {
  return detail::AwaitResumer(Ref<IResumer<void>>(&resumer));
}

CTask<void> RoutineBase::WaitForAsyncOperation(engine::AsyncOperation& asyncOperation) {
  if (asyncOperation.isDone()) co_return;
  Ref<IResumer<engine::AsyncOperation*>> resumer = GetResumer<engine::AsyncOperation*>();
  // Never unsubscribed: the event fires once. If this tree is stopped first, the resume finds
  // no live waiter and the resumer stays with the operation instead of the pool.
  asyncOperation.OnCompleted([resumer, operation = &asyncOperation] { resumer->Resume(operation); });
  co_await *resumer;
  ReleaseResumer(std::move(resumer));
}

CTask<void> RoutineExtensions::GetAwaiter(engine::AsyncOperation& asyncOperation) {
  CTask<void> wait = RoutineBase::WaitForAsyncOperation(asyncOperation);
  wait->Start();
  return wait;
}

CTask<void> RoutineExtensions::GetAwaiter(CustomYieldInstruction& customYieldInstruction) {
  CTask<void> wait = RoutineBase::WaitForCustomYieldInstruction(customYieldInstruction);
  wait->Start();
  return wait;
}

}  // namespace quarle
