#pragma once
// TaskRoutine<T>: the pooled object behind a CTask<T> (for T = void, behind a CTask<>). It is
// both the builder of the body it runs and the awaiter of itself, and carries the result
// the task finished with. One pool stack per T.

#include <exception>
#include <type_traits>
#include <utility>
#include <vector>

#include "tasks/routine_base.h"
#include "tasks/state_machine_ref.h"

namespace quarle {

namespace detail {
template <typename T>
struct IsVector : std::false_type {};
template <typename E, typename A>
struct IsVector<std::vector<E, A>> : std::true_type {};
struct NoResult {};
}  // namespace detail

template <typename T>
class TaskRoutine final : public RoutineBase {
  using Stored = std::conditional_t<std::is_void_v<T>, detail::NoResult, T>;

 public:
  using ResultType = T;

  TaskRoutine() = default;

  using RoutineBase::Start;
  // Boxes a body that is not a coroutine (see state_machine_ref.h). Runs nothing.
  template <typename S>
  void Start(S stateMachine) {
    AttachBody(StateMachineRef<S>::Make(std::move(stateMachine)));
  }

  TaskRoutine& Task() noexcept { return *this; }
  // Awaiting a task starts it.
  TaskRoutine& GetAwaiter() {
    Start();
    return *this;
  }
  // Registers this task's Step as the continuation of `awaiter`.
  void AwaitOnCompleted(RoutineBase& awaiter) noexcept { awaiter.OnCompleted(Continuation::StepOf(*this)); }
  void AwaitUnsafeOnCompleted(RoutineBase& awaiter) noexcept { AwaitOnCompleted(awaiter); }
  void SetResult() requires std::is_void_v<T> { state = State::Finished; }
  void SetResult(Stored value) requires(!std::is_void_v<T>) {
    result = std::move(value);
    state = State::Finished;
  }
  // Stops the whole tree from its root; the root's stop callback gets the error.
  void SetException(std::exception_ptr exception) { OnException(std::move(exception)); }
  template <typename S>
  void SetStateMachine(S&&) noexcept {}
  decltype(auto) GetResult() noexcept {
    if constexpr (!std::is_void_v<T>) return (result);
  }

  // Makes the task a root of `routineManager`: it leaves any parent. Only a CTask<> can be one.
  void SetManager(RoutineManager* routineManager, StopCallback stopCallback) requires std::is_void_v<T> {
    SetParent(nullptr);
    manager = routineManager;
    onStop.Set(std::move(stopCallback));
  }

  // WaitForAll's continuation: completes this group task once every member has finished
  // (for a CTask<std::vector<E>>, with the members' results in adoption order).
  void StepAll() requires(std::is_void_v<T> || detail::IsVector<T>::value);
  // WaitForAny<T>'s continuation: takes the result of the first finished member, then
  // completes this group task (with the default value when no member finished).
  void StepAny() requires(!std::is_void_v<T>);

  int PoolSlot() const noexcept override { return PoolSlotOf<RoutineBase, TaskRoutine>(); }

 private:
  void Reset() override {
    if constexpr (!std::is_void_v<T>) result = Stored{};
    RoutineBase::Reset();
  }

  [[no_unique_address]] Stored result{};
};

template <typename T>
void TaskRoutine<T>::StepAll() requires(std::is_void_v<T> || detail::IsVector<T>::value) {
  for (RoutineBase* child : Children())
    if (!child->IsCompleted()) return;
  if constexpr (!std::is_void_v<T>) {
    using Element = typename T::value_type;
    Stored results;
    results.reserve(Children().size());
    for (RoutineBase* child : Children())
      results.push_back(std::move(static_cast<TaskRoutine<Element>&>(*child).GetResult()));
    result = std::move(results);
  }
  Step();
}

template <typename T>
void TaskRoutine<T>::StepAny() requires(!std::is_void_v<T>) {
  for (RoutineBase* child : Children()) {
    if (child->IsCompleted()) {
      result = std::move(static_cast<TaskRoutine<T>&>(*child).GetResult());
      break;
    }
  }
  Step();
}

}  // namespace quarle
