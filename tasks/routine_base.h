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
//
// The step is one short inline sequence (Step, BeginStep; the end of a step is in
// task_promise.h); marker tasks, host bodies, children to stop or sweep, stop callbacks and
// errors leave it for out-of-line code.

#include <concepts>
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <utility>
#include <vector>

#include "tasks/detail/continuation.h"
#include "tasks/detail/fwd.h"
#include "tasks/detail/routine_range.h"
#include "tasks/detail/stop_hook.h"
#include "tasks/next_frame.h"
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
  class ChildRange;
  // Invoked once when a root ends: with the error that stopped its tree, or with none.
  using StopCallback = detail::StopHook::Callback;

  std::uint64_t Id() const noexcept { return id; }
  bool IsDead() const noexcept { return id == 0; }
  bool IsCompleted() const noexcept { return state == State::Finished; }
  State GetState() const noexcept { return state; }
  RoutineManager* Manager() const noexcept { return manager; }
  RoutineBase* Parent() const noexcept { return parent; }
  // The tasks this one owns, in the order they were attached.
  ChildRange Children() const noexcept;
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
  static RoutineBase* Current() noexcept { return current; }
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

  // Waits (waits.h). WaitForNextFrame gives a NextFrame, which converts to its CTask<>.
  static NextFrame WaitForNextFrame();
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

  // The first line of the object holds what every step reads.
  State state = State::NotStarted;
  std::uint64_t id = 0;  // 0: dead
  IStateMachineRef* stateMachine = nullptr;
  RoutineManager* manager = nullptr;
  // The wait the body is suspended on without a marker task (a resumer or the pump steps
  // the body itself while it still matches); 0 while it waits on none. Every step, stop and
  // reset clears it.
  std::uint64_t waitKey = 0;
  // Children: a list linked through the children themselves, each link holding a count.
  // The first child's prevSibling is the last child, so appending needs no tail field.
  RoutineBase* firstChild = nullptr;
  RoutineBase* parent = nullptr;  // not counted: a parent holds its children, not the reverse
  RoutineBase* prevSibling = nullptr;
  RoutineBase* nextSibling = nullptr;
  Continuation onFinish;
  detail::StopHook onStop;

 private:
  friend class detail::PromiseBase;
  friend struct detail::Groups;
  friend class Continuation;
  friend class NextFrame;
  friend class detail::ResumerWait;
  friend class LightResumer;
  friend class RoutineManager;

  // The task whose body is being advanced innermost and its id when its step began (a
  // body that goes on running after its task was stopped, or reset and taken again, is
  // recognised by the changed id). Each body keeps the pair it replaced in its box, so the
  // nesting lives on the native stack and in the boxes, not in a list.
  static RoutineBase* current;
  static std::uint64_t currentId;
  static std::uint64_t nextWaitKey;
  // An error raised by a stop callback or a caller's continuation at a point where a
  // coroutine cannot throw (its suspension); the Step that resumed the coroutine rethrows it.
  static std::exception_ptr escapedError;

  void LastRefDropped() noexcept override;
  bool BeginStep(IStateMachineRef& box) noexcept;
  // Marks the body as suspended on a wait that steps it directly; the key to match later.
  std::uint64_t SuspendOnWait() noexcept { return waitKey = nextWaitKey++; }
  void Link(RoutineBase& newParent) noexcept;
  void Unlink() noexcept;
  Continuation StopAndDrop(std::exception_ptr exception);
  Continuation TakeFinish();
  void FinishSlow();
  void CompleteMarker();
  void StepHostBody(IStateMachineRef& box);
  void StopChildren();
  void ReleaseChildren();
  void SweepChildren();
  void ResetBody();
  [[noreturn]] static void ThrowDead();
  [[noreturn]] static void RefuseNextFrame();
  [[noreturn]] static void RethrowEscaped();
  static Continuation EndBodyStep(IStateMachineRef& box);
  static std::coroutine_handle<> EndCoroutineStep(IStateMachineRef& box) noexcept;
  static std::coroutine_handle<> EndCoroutineStepSlow(IStateMachineRef& box) noexcept;
  static void SuspendCoroutineStep(IStateMachineRef& box) noexcept;
  static bool EndsPlainly(IStateMachineRef& box) noexcept;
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
  // Current and its step id before this body's step began, put back when it ends.
  RoutineBase* previous_ = nullptr;
  std::uint64_t previousId_ = 0;
  bool running_ = false;   // between the start of a step and the body's suspension
  bool orphaned_ = false;  // its task was reset while it ran: recycle it when it suspends
};

// The children of a task, first attached first.
class RoutineBase::ChildRange {
 public:
  class iterator {
   public:
    using value_type = RoutineBase*;
    using difference_type = std::ptrdiff_t;
    iterator() = default;
    explicit iterator(RoutineBase* child) : child_(child) {}
    RoutineBase* operator*() const noexcept { return child_; }
    iterator& operator++() noexcept {
      child_ = child_->nextSibling;
      return *this;
    }
    iterator operator++(int) noexcept {
      iterator before = *this;
      ++*this;
      return before;
    }
    friend bool operator==(const iterator&, const iterator&) = default;

   private:
    RoutineBase* child_ = nullptr;
  };

  explicit ChildRange(RoutineBase* first) : first_(first) {}
  iterator begin() const noexcept { return iterator(first_); }
  iterator end() const noexcept { return iterator(); }
  bool empty() const noexcept { return first_ == nullptr; }
  std::size_t size() const noexcept { return static_cast<std::size_t>(std::distance(begin(), end())); }

 private:
  RoutineBase* first_;
};

inline RoutineBase::ChildRange RoutineBase::Children() const noexcept { return ChildRange(firstChild); }

inline void RoutineBase::Start() {
  if (manager == nullptr) [[unlikely]]
    throw std::runtime_error("Routine is not associated with a manager!");
  if (state != State::NotStarted) return;
  Step();
}

inline void RoutineBase::Step() {
  if (id == 0) return;
  if (state == State::NotStarted) state = State::Running;
  IStateMachineRef* const box = stateMachine;
  if (box == nullptr) [[unlikely]]
    return CompleteMarker();
  // A body already on the call stack cannot be entered twice.
  if (box->running_) [[unlikely]]
    return;
  if (!box->coroutine_) [[unlikely]]
    return StepHostBody(*box);
  // The coroutine ends this step itself when it suspends (see PromiseBase::EndStep).
  if (BeginStep(*box)) [[likely]]
    box->coroutine_.resume();
  if (escapedError) [[unlikely]]
    RethrowEscaped();
}

inline bool RoutineBase::BeginStep(IStateMachineRef& box) noexcept {
  if (firstChild != nullptr) {
    try {
      StopChildren();
    } catch (...) {
      KeepEscaped(std::current_exception());
      return false;
    }
    // A child's stop callback may have stopped or reset this task meanwhile.
    if (id == 0 || stateMachine != &box) return false;
  }
  waitKey = 0;  // whatever the body waited on directly is over: this step resumes it
  box.previous_ = current;
  box.previousId_ = currentId;
  current = this;
  currentId = id;
  AddRef();
  box.running_ = true;
  return true;
}

inline void RoutineBase::Link(RoutineBase& newParent) noexcept {
  AddRef();
  parent = &newParent;
  manager = newParent.manager;
  nextSibling = nullptr;
  if (RoutineBase* first = newParent.firstChild) {
    RoutineBase* last = first->prevSibling;
    last->nextSibling = this;
    prevSibling = last;
    first->prevSibling = this;
  } else {
    newParent.firstChild = this;
    prevSibling = this;
  }
}

inline NextFrame RoutineBase::WaitForNextFrame() {
  if (current == nullptr || current->id != currentId || current->manager == nullptr) [[unlikely]]
    RefuseNextFrame();
  return NextFrame();
}

template <typename T>
inline Ref<T> RoutineBase::Get(bool yield) {
  RoutineBase* const parentTask = current;
  if (parentTask != nullptr && parentTask->id != currentId) [[unlikely]]
    ThrowDead();
  Ref<T> routine = pool.Get<T>();
  routine->id = nextId++;
  // Taken from the pool, the task has no parent, and no manager unless it gets one here.
  if (parentTask != nullptr) routine->Link(*parentTask);
  routine->state = yield ? State::Running : State::NotStarted;
  return routine;
}

inline void RoutineBase::BodySuspended(IStateMachineRef& box) noexcept {
  if (box.orphaned_) [[unlikely]] {
    box.Recycle();
    return;
  }
  box.running_ = false;
}

// The end of a step, at the body's suspension: puts back the Current it replaced, sweeps the
// dead children and, when the body ended, finishes the task. The continuation to run next.
inline Continuation RoutineBase::EndBodyStep(IStateMachineRef& box) {
  RoutineBase* const self = current;
  const std::uint64_t stepId = currentId;
  current = box.previous_;
  currentId = box.previousId_;
  const Ref<RoutineBase> hold = Ref<RoutineBase>::Adopt(self);  // the count its BeginStep took
  // Stopped (or stopped, reset and taken again) while its body ran: touch nothing more.
  if (self->id != stepId) [[unlikely]]
    return {};
  if (self->firstChild != nullptr) self->SweepChildren();
  if (self->state != State::Finished) return {};
  return self->TakeFinish();
}

// The end of a coroutine body's step at a suspension point. The common case (suspended,
// nothing to sweep or finish) is inline; it may destroy the frame (its last count goes), so
// nothing of the frame is used after it.
inline bool RoutineBase::EndsPlainly(IStateMachineRef& box) noexcept {
  RoutineBase* const self = current;
  if (self->id != currentId || self->firstChild != nullptr || self->state == State::Finished || box.orphaned_)
      [[unlikely]]
    return false;
  current = box.previous_;
  currentId = box.previousId_;
  box.running_ = false;
  self->DropRef();  // the count its BeginStep took
  return true;
}

// At the end of the body: finishes the task and hands over to what awaits it, the awaiting
// coroutine by symmetric transfer when there is one. A task that finishes with no children
// left and no stop callback (the usual child) finishes inline.
inline std::coroutine_handle<> RoutineBase::EndCoroutineStep(IStateMachineRef& box) noexcept {
  RoutineBase* const self = current;
  if (self->id != currentId || self->firstChild != nullptr || self->state != State::Finished ||
      self->onStop || box.orphaned_) [[unlikely]]
    return EndCoroutineStepSlow(box);
  current = box.previous_;
  currentId = box.previousId_;
  Continuation next = std::move(self->onFinish);
  self->id = 0;
  self->waitKey = 0;
  box.running_ = false;
  self->DropRef();  // the count its BeginStep took; may destroy the frame
  if (!next) return std::noop_coroutine();
  return HandOver(std::move(next));
}

// At a wait: the body is not at its end, so there is nothing to hand over to in the common
// case, and the step returns to whoever resumed the body.
inline void RoutineBase::SuspendCoroutineStep(IStateMachineRef& box) noexcept {
  if (EndsPlainly(box)) [[likely]]
    return;
  // Rare: a body marked finished from outside while it ran ends its task here.
  std::coroutine_handle<> next = EndCoroutineStepSlow(box);
  try {
    next.resume();
  } catch (...) {
    KeepEscaped(std::current_exception());
  }
}

// The stop of a task that finished, with its continuation taken out instead of dropped.
inline Continuation RoutineBase::TakeFinish() {
  Continuation next = std::move(onFinish);
  id = 0;
  waitKey = 0;
  if (firstChild != nullptr || onStop) [[unlikely]]
    FinishSlow();
  return next;
}

inline void RoutineBase::Reset() {
  // A task that is dead and clean (no children, no callbacks) has nothing left to stop.
  if (id != 0 || firstChild != nullptr || onFinish || onStop) [[unlikely]]
    Stop(nullptr);
  state = State::NotStarted;
  if (stateMachine != nullptr) ResetBody();
  parent = nullptr;
  manager = nullptr;
}

inline void RoutineBase::ResetBody() {
  IStateMachineRef* box = std::exchange(stateMachine, nullptr);
  // A body that is running cannot be destroyed under its own feet; it recycles itself at
  // its next suspension.
  if (box->running_) [[unlikely]] {
    box->orphaned_ = true;
    return;
  }
  box->Recycle();
}

inline void RoutineBase::AttachBody(IStateMachineRef* box) {
  if (stateMachine != nullptr) [[unlikely]]
    ResetBody();
  stateMachine = box;
}

// Continuation members that need the complete RoutineBase.
inline Continuation::Continuation(Continuation&& other) noexcept
    : routine_(std::exchange(other.routine_, nullptr)),
      id_(other.id_),
      group_(other.group_),
      callback_(std::exchange(other.callback_, nullptr)) {}

inline Continuation& Continuation::operator=(Continuation&& other) noexcept {
  if (this != &other) {
    // Dropped after the new value is in place: the last count may release a task whose code
    // reaches this slot.
    Continuation old(std::move(*this));
    routine_ = std::exchange(other.routine_, nullptr);
    id_ = other.id_;
    group_ = other.group_;
    callback_ = std::exchange(other.callback_, nullptr);
  }
  return *this;
}

inline Continuation::~Continuation() { Drop(); }

inline void Continuation::Drop() noexcept {
  if (routine_ != nullptr) std::exchange(routine_, nullptr)->DropRef();
  if (callback_ != nullptr) delete std::exchange(callback_, nullptr);
}

inline Continuation Continuation::StepOf(RoutineBase& routine) noexcept {
  Continuation c;
  routine.AddRef();
  c.routine_ = &routine;
  c.id_ = routine.id;
  return c;
}

inline Continuation Continuation::Group(RoutineBase& group, const GroupSteps& steps) noexcept {
  Continuation c = StepOf(group);
  c.group_ = &steps;
  return c;
}

inline RoutineBase* Continuation::StepTarget() const noexcept {
  return routine_ != nullptr && group_ == nullptr && routine_->id == id_ ? routine_ : nullptr;
}

}  // namespace quarle
