#pragma once
// RoutineBase: the pooled task object. A task owns one resumable body, runs on the main
// thread and is stepped: each step runs the body from its resume point until it waits on
// something unfinished or ends. Tasks form trees: a task taken while another task's body
// runs (Current) becomes that task's child; a root is a task given to a manager. Finishing,
// stopping and failing act on whole subtrees:
//   - tasks are lazy: a body first runs when the task is awaited or run;
//   - each step of a task with a body first stops all its children, and sweeps the dead
//     ones back to the pool after the body ran;
//   - a task has one continuation slot, and a stopped task never resumes its awaiter;
//   - an error anywhere stops the tree from its root; only the root's stop callback sees it.
// Task objects, body boxes and resumers come from class-wide pools and are shared through
// counted references; holders that may outlive one use keep (object, id) and compare the
// id, which changes every time the object is taken again.
//
// The body of a task is either a C++ coroutine returning CTask<> or CTask<T> (the frame is
// the body box, see c_task.h) or any object with an Advance() operation (state_machine_ref.h;
// the hot-fix host steps C# async state machines that way).

#include <concepts>
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "tasks/detail/continuation.h"
#include "tasks/detail/fwd.h"
#include "tasks/detail/routine_range.h"
#include "tasks/ref.h"
#include "tasks/state_machine_pool.h"
#include "tasks/typed_pool.h"

namespace quarle {

class RoutineBase : public RefCounted {
 public:
  enum class State : std::int32_t { NotStarted = 0, Running = 1, Finished = 2 };
  class IStateMachineRef;
  template <typename S>
  class StateMachineRef;
  // Invoked once when a root ends: with the error that stopped its tree, or with none.
  using StopCallback = std::function<void(std::exception_ptr)>;

  std::uint64_t Id() const noexcept { return id; }
  bool IsDead() const noexcept { return id == 0; }
  bool IsCompleted() const noexcept { return state == State::Finished; }
  State GetState() const noexcept { return state; }
  RoutineManager* Manager() const noexcept { return manager; }
  RoutineBase* Parent() const noexcept { return parent; }
  const std::vector<Ref<RoutineBase>>& Children() const noexcept { return children; }
  // False for a marker task (a task without a body, completed by a resumer, the pump or a group).
  bool HasBody() const noexcept { return stateMachine != nullptr; }

  // Starts a task that has not started; throws when the task has no manager.
  void Start();
  // Runs one step of the task.
  void Step();
  // Stops the task and its subtree; its awaiter is never resumed.
  void Stop();
  // The awaiter's completion registration: replaces any earlier continuation. An idle task
  // in the pool takes none (a late registration must not reach the task's next use).
  void OnCompleted(Continuation continuation) noexcept {
    if (!inPool_) onFinish = std::move(continuation);
  }

  // The task whose body is being advanced innermost, or null.
  static RoutineBase* Current() noexcept;
  // Takes a task of exact type T from the pool, as a child of Current; `yield` takes a
  // marker task (Running, so Start never steps it). Throws "Routine is dead!" when the task
  // being stepped has been stopped.
  template <typename T>
  static Ref<T> Get(bool yield);
  // Resets the task and gives it back to the pool.
  static void Release(Ref<RoutineBase> routine);
  // An already finished task.
  static CTask<void> Continue();
  template <typename T>
  static CTask<T> Continue(T result);
  // Clear of stateMachinePool, pool and resumerPool, in this order.
  static void ClearPools();
  // Writes "stateMachinePool = a/b", "pool = a/b", "resumerPool = a/b" to the engine log.
  static void Report();

  // Resumers (resumer.h).
  static Ref<IResumer<void>> GetResumer();
  template <typename T>
  static Ref<IResumer<T>> GetResumer();
  template <typename T>
  static void ReleaseResumer(Ref<IResumer<T>> resumer);

  // Waits (waits.h).
  static CTask<void> WaitForNextFrame();
  static CTask<void> WaitForSeconds(float seconds);
  template <std::predicate F>
  static CTask<void> WaitUntil(F condition);
  static CTask<void> WaitForCustomYieldInstruction(CustomYieldInstruction& customYieldInstruction);
  static CTask<void> WaitForResumer(IResumer<void>& resumer);
  template <typename T>
  static CTask<T> WaitForResumer(IResumer<T>& resumer);
  static CTask<void> WaitForAsyncOperation(engine::AsyncOperation& asyncOperation);

  // Combinators (wait_for_all.h, wait_for_any.h).
  template <detail::RoutineRange R>
  static CTask<void> WaitForAll(R&& routines);
  template <detail::TypedTaskRange R>
  static CTask<std::vector<detail::RangeResult<R>>> WaitForAll(R&& routines);
  // The same over tasks given one by one: WaitForAll(LoadA(), LoadB()). Tasks that all have
  // the same result type T give the typed form.
  template <typename... Tasks>
  requires detail::TaskList<Tasks...>
  static auto WaitForAll(Tasks&&... routines);
  template <detail::RoutineRange R>
  static CTask<void> WaitForAny(R&& routines);
  template <detail::TypedTaskRange R>
  static CTask<detail::RangeResult<R>> WaitForAny(R&& routines);
  template <typename... Tasks>
  requires detail::TaskList<Tasks...>
  static auto WaitForAny(Tasks&&... routines);

  // Class-wide state, one set per process, shared by every manager.
  static StateMachinePool stateMachinePool;    // body boxes (coroutine frames), by size
  static std::uint64_t nextId;                 // ids are never reused while the process runs
  static TypedPool<RoutineBase> pool;          // idle tasks, one stack per exact task type
  static TypedPool<IResumerBase> resumerPool;  // idle resumers

  // The pool stack of the object's exact type.
  virtual int PoolSlot() const noexcept = 0;

 protected:
  RoutineBase() = default;
  ~RoutineBase() override;

  void Stop(std::exception_ptr exception);
  // Stops the root of this task's tree with `exception`.
  void OnException(std::exception_ptr exception);
  void SetParent(RoutineBase* newParent);
  // Stops the task and brings it back to its idle state; overridden to clear a result.
  virtual void Reset();
  // Makes `box` the task's body (the box is given back when the task is reset).
  void AttachBody(IStateMachineRef* box);

  std::uint64_t id = 0;  // 0: dead
  State state = State::NotStarted;
  IStateMachineRef* stateMachine = nullptr;
  RoutineManager* manager = nullptr;
  RoutineBase* parent = nullptr;           // not counted: a parent holds its children, not the reverse
  std::vector<Ref<RoutineBase>> children;  // kept with its capacity across reuse
  Continuation onFinish;
  StopCallback onStop;

 private:
  friend class detail::PromiseBase;
  friend struct detail::Groups;
  friend class Continuation;

  // The task being advanced and its id when its step began: a body that keeps running after
  // its task was stopped (or reset and taken again) is recognised by the changed id.
  struct SteppingEntry {
    RoutineBase* routine;  // counted
    std::uint64_t id;
  };
  static std::vector<SteppingEntry> steppingStack;
  // An error raised by a stop callback or a caller's continuation at a point where a
  // coroutine cannot throw (its suspension); the Step that resumed the coroutine rethrows it.
  static std::exception_ptr escapedError;

  void LastRefDropped() noexcept override;
  Continuation StopAndDrop(std::exception_ptr exception);
  void StopChildren();
  void ReleaseChildren();
  void SweepChildren();
  Continuation TakeFinish();
  bool BeginBodyStep();
  void StepHostBody(IStateMachineRef& box);
  void ResetBody();
  static Continuation EndBodyStep();
  static std::coroutine_handle<> HandOver(Continuation next) noexcept;
  static void KeepEscaped(std::exception_ptr error) noexcept;
  static void BodySuspended(IStateMachineRef& box) noexcept;
};

// The box interface of a body: one operation, Advance, which runs the body from its resume
// point. Coroutine frames implement it themselves; other bodies are wrapped by
// StateMachineRef<S> (state_machine_ref.h).
class RoutineBase::IStateMachineRef {
 public:
  virtual void Advance() = 0;

 protected:
  IStateMachineRef() = default;
  IStateMachineRef(const IStateMachineRef&) = delete;
  IStateMachineRef& operator=(const IStateMachineRef&) = delete;
  ~IStateMachineRef() = default;
  // Gives the box back to stateMachinePool (a coroutine frame is destroyed into it).
  virtual void Recycle() noexcept = 0;
  // Set by coroutine bodies, which end their own steps at their suspension points.
  std::coroutine_handle<> coroutine_;

 private:
  friend class RoutineBase;
  bool running_ = false;   // between the start of a step and the body's suspension
  bool orphaned_ = false;  // its task was reset while it ran: recycle it when it suspends
};

inline void RoutineBase::Start() {
  if (manager == nullptr) throw std::runtime_error("Routine is not associated with a manager!");
  if (state != State::NotStarted) return;
  Step();
}

inline RoutineBase* RoutineBase::Current() noexcept {
  return steppingStack.empty() ? nullptr : steppingStack.back().routine;
}

template <typename T>
Ref<T> RoutineBase::Get(bool yield) {
  RoutineBase* current = nullptr;
  if (!steppingStack.empty()) {
    const SteppingEntry& top = steppingStack.back();
    if (top.routine->id != top.id) throw std::runtime_error("Routine is dead!");
    current = top.routine;
  }
  Ref<T> routine = pool.Get<T>();
  routine->id = nextId++;
  routine->SetParent(current);
  routine->state = yield ? State::Running : State::NotStarted;
  return routine;
}

// Continuation members that need the complete RoutineBase.
inline Continuation::Continuation(Continuation&& other) noexcept
    : routine_(std::exchange(other.routine_, nullptr)),
      id_(other.id_),
      step_(other.step_),
      stopped_(other.stopped_),
      callback_(std::move(other.callback_)) {}

inline Continuation& Continuation::operator=(Continuation&& other) noexcept {
  if (this != &other) {
    Continuation old(std::move(*this));
    routine_ = std::exchange(other.routine_, nullptr);
    id_ = other.id_;
    step_ = other.step_;
    stopped_ = other.stopped_;
    callback_ = std::move(other.callback_);
  }
  return *this;
}

inline Continuation::~Continuation() {
  if (routine_ != nullptr) routine_->DropRef();
}

inline Continuation Continuation::StepOf(RoutineBase& routine) noexcept {
  return Group(routine, nullptr, nullptr);
}

inline Continuation Continuation::Group(RoutineBase& group, StepFn step, StepFn stopped) noexcept {
  Continuation c;
  group.AddRef();
  c.routine_ = &group;
  c.id_ = group.id;
  c.step_ = step;
  c.stopped_ = stopped;
  return c;
}

inline RoutineBase* Continuation::StepTarget() const noexcept {
  return routine_ != nullptr && step_ == nullptr && routine_->id == id_ ? routine_ : nullptr;
}

}  // namespace quarle
