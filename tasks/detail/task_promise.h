#pragma once
// The promise of a CTask coroutine. The coroutine frame is the task's body box: it comes
// from stateMachinePool (keyed by frame size), is attached to a TaskRoutine taken from the
// task pool when the coroutine is called, and goes back to the frame pool when the task is
// reset. The coroutine starts suspended (tasks are lazy) and ends its own steps: every
// suspension, including the final one, performs the end of the step (put back the task
// that was Current before, sweep dead children, finish), and a finishing task hands over to
// the coroutine that awaits it by symmetric transfer, so a chain of completions does not
// nest calls.
//
// Two waits cost no marker task when a coroutine awaits them directly: a resumer
// (`co_await resumer`) and the next frame (`co_await RoutineBase::WaitForNextFrame()`). The
// body registers itself with the resumer or the pump together with a wait key, and whoever
// completes the wait steps the body while the key still matches: a body that was stopped,
// reused or resumed by anything else no longer matches, exactly as its marker task would
// have been stopped.

#include <coroutine>
#include <cstddef>
#include <exception>
#include <stdexcept>
#include <typeinfo>
#include <utility>

#include "tasks/detail/fwd.h"
#include "tasks/routine_base.h"
#include "tasks/routine_extensions.h"

namespace quarle::detail {

template <typename U, bool Owned>
struct TaskAwaiter;
template <typename U>
struct ResumerAwaiter;
struct NextFrameAwaiter;

// Thrown when a body awaits a resumer of another implementation.
[[noreturn]] void RefuseForeignResumer(const IResumerBase& resumer);

class PromiseBase : public RoutineBase::IStateMachineRef {
 public:
  static void* operator new(std::size_t size) { return RoutineBase::stateMachinePool.Allocate(size); }
  static void operator delete(void* frame, std::size_t size) noexcept {
    RoutineBase::stateMachinePool.Deallocate(frame, size);
  }

  std::suspend_always initial_suspend() const noexcept { return {}; }

  struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<>) noexcept { return promise->EndStep(); }
    void await_resume() const noexcept {}
    PromiseBase* promise;
  };
  FinalAwaiter final_suspend() noexcept { return {this}; }

  // An error in the body stops the tree from its root (the body never lets it escape).
  void unhandled_exception() noexcept;

  // What a body may await: tasks, resumers, the next frame, engine operations and custom
  // wait conditions.
  template <typename U>
  TaskAwaiter<U, true> await_transform(CTask<U>&& task) {
    return {std::move(task), this};
  }
  template <typename U>
  TaskAwaiter<U, false> await_transform(const CTask<U>& task) {
    return {task, this};
  }
  template <typename U>
  ResumerAwaiter<U> await_transform(IResumer<U>& resumer);
  template <typename U>
  auto await_transform(const Ref<U>& resumer) {
    return await_transform(*resumer);
  }
  NextFrameAwaiter await_transform(NextFrame&& nextFrame) noexcept;
  TaskAwaiter<void, true> await_transform(engine::AsyncOperation& asyncOperation);
  TaskAwaiter<void, true> await_transform(CustomYieldInstruction& customYieldInstruction);
  // A temporary condition (`co_await WaitForUpdate{}`) lives until the await ends.
  TaskAwaiter<void, true> await_transform(CustomYieldInstruction&& customYieldInstruction);

  // The body suspends on the unfinished `awaited`: registers the continuation, ends the step.
  void SuspendOn(RoutineBase& awaited) noexcept;
  // Ends the step of this body at a suspension point; what to resume next.
  // Ends the step of this body at its final suspension; what to resume next.
  std::coroutine_handle<> EndStep() noexcept { return RoutineBase::EndCoroutineStep(*this); }
  // Ends the step of this body at a wait.
  void SuspendStep() noexcept { RoutineBase::SuspendCoroutineStep(*this); }

  // The task of this body while the body still owns it and the task is alive: the one a
  // direct wait registers. Throws "Routine is dead!" as taking a marker task would.
  RoutineBase* Waiter() const {
    if (routine_->id != RoutineBase::currentId) RoutineBase::ThrowDead();
    return Owns() ? routine_ : nullptr;
  }
  // Registers this body with the pump for the next frame (defined in routine_manager.h,
  // which c_task.h includes at its end).
  inline void WaitForNextFrame() const;

 protected:
  void Bind(RoutineBase& routine, std::coroutine_handle<> frame) noexcept {
    routine_ = &routine;
    coroutine_ = frame;
    routine.AttachBody(this);
  }
  // False once the task was reset while this body ran (it may serve another use by now):
  // the body's late results and errors then go nowhere.
  bool Owns() const noexcept { return routine_->stateMachine == this; }

  RoutineBase* routine_ = nullptr;  // not counted: the task owns the frame

 private:
  void Advance() override { coroutine_.resume(); }
  void Recycle() noexcept override { coroutine_.destroy(); }
};

template <typename T>
class TaskPromise final : public PromiseBase {
 public:
  CTask<T> get_return_object();
  void return_value(T value) {
    if (Owns()) static_cast<TaskRoutine<T>*>(routine_)->SetResult(std::move(value));
  }
};

template <>
class TaskPromise<void> final : public PromiseBase {
 public:
  CTask<void> get_return_object();
  void return_void();
};

// Awaiting a task from a coroutine body: starts it (which may run it to its end at once)
// and continues at once when it finished; otherwise registers and suspends. `Owned` awaits
// a temporary, whose result is moved out; a named task's result is copied.
template <typename U, bool Owned>
struct TaskAwaiter {
  bool await_ready() {
    if (!task) [[unlikely]]
      throw std::invalid_argument("co_await of an empty CTask");
    task->GetAwaiter();
    return task->IsCompleted();
  }
  void await_suspend(std::coroutine_handle<>) noexcept { promise->SuspendOn(*task); }
  U await_resume() {
    if constexpr (std::is_void_v<U>) {
      return;
    } else if constexpr (Owned) {
      return std::move(task->GetResult());
    } else {
      return task->GetResult();
    }
  }

  CTask<U> task;
  PromiseBase* promise;
};

// Awaiting a resumer directly: a resume that came first continues at once; otherwise the
// resumer names this body and the wait, and its Resume steps the body. The value travels
// in the resumer's own result slot, read within the step that Resume runs.
template <typename U>
struct ResumerAwaiter {
  bool await_ready() noexcept { return resumer->TakeEarlyResume(); }
  void await_suspend(std::coroutine_handle<>) noexcept {
    if (waiter != nullptr) resumer->WaitedOnBy(*waiter);
    promise->SuspendStep();
  }
  U await_resume() {
    if constexpr (!std::is_void_v<U>) return std::move(resumer->result);
  }

  Resumer<U>* resumer;
  RoutineBase* waiter;  // null: a body that no longer owns its task waits for nothing
  PromiseBase* promise;
};

template <typename U>
ResumerAwaiter<U> PromiseBase::await_transform(IResumer<U>& resumer) {
  if (typeid(resumer) != typeid(Resumer<U>)) [[unlikely]]
    RefuseForeignResumer(resumer);
  return {static_cast<Resumer<U>*>(&resumer), Waiter(), this};
}

// Awaiting the next frame directly: registered with the manager when the await begins (so a
// failure to register is an error of the body), then the step ends.
struct NextFrameAwaiter {
  bool await_ready() const {
    promise->WaitForNextFrame();
    return false;
  }
  void await_suspend(std::coroutine_handle<>) noexcept { promise->SuspendStep(); }
  void await_resume() const noexcept {}

  PromiseBase* promise;
};

inline NextFrameAwaiter PromiseBase::await_transform(NextFrame&&) noexcept { return {this}; }

}  // namespace quarle::detail
