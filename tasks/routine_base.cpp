#include "tasks/routine_base.h"

#include <memory>

#include "engine/log/engine_log.h"
#include "tasks/c_task.h"
#include "tasks/resumer.h"

namespace quarle {

constinit StateMachinePool RoutineBase::stateMachinePool;
constinit std::uint64_t RoutineBase::nextId = 1;
constinit TypedPool<RoutineBase> RoutineBase::pool;
constinit TypedPool<IResumerBase> RoutineBase::resumerPool;
constinit RoutineBase* RoutineBase::current = nullptr;
constinit std::uint64_t RoutineBase::currentId = 0;
constinit std::uint64_t RoutineBase::nextWaitKey = 1;
std::exception_ptr RoutineBase::escapedError;

namespace {
// Declared after the pools, so destroyed before them at exit: empties them while they are
// intact, then lets late give-backs free their objects directly.
struct PoolCloser {
  PoolCloser() = default;
  PoolCloser(const PoolCloser&) = delete;
  PoolCloser& operator=(const PoolCloser&) = delete;
  ~PoolCloser() {
    RoutineBase::ClearPools();
    detail::poolsClosed = true;
  }
};
PoolCloser poolCloser;
}  // namespace

RoutineBase::~RoutineBase() {
  // Only idle objects die here, except at exit; leave nothing behind either way.
  ReleaseChildren();
  if (stateMachine != nullptr) std::exchange(stateMachine, nullptr)->Recycle();
}

void RoutineBase::LastRefDropped() noexcept {
  if (inPool_ || detail::poolsClosed) {
    delete this;
    return;
  }
  // Nobody refers to the task any more (a task that was created and dropped without being
  // run): it goes back to the pool like any released task.
  Release(Ref<RoutineBase>(this));
}

void RoutineBase::Release(Ref<RoutineBase> routine) {
  if (!routine || routine->inPool_) return;
  // Callers take a child out of its parent's list first; one that did not must not leave
  // the list pointing at an idle object.
  if (routine->parent != nullptr) {
    routine->Unlink();
    routine->DropRef();  // the link's count; `routine` holds another
  }
  routine->Reset();
  pool.Release(std::move(routine));
}

void RoutineBase::Unlink() noexcept {
  RoutineBase* const first = parent->firstChild;
  if (this == first) {
    parent->firstChild = nextSibling;
    if (nextSibling != nullptr) nextSibling->prevSibling = prevSibling;  // the last child stays known
  } else {
    prevSibling->nextSibling = nextSibling;
    (nextSibling != nullptr ? nextSibling : first)->prevSibling = prevSibling;
  }
  parent = nullptr;
  prevSibling = nullptr;
  nextSibling = nullptr;
}

void RoutineBase::SetParent(RoutineBase* newParent) {
  // A stale reference to a task that went back to the pool must not attach it to a tree or
  // a manager: its next use would inherit them.
  if (inPool_)
    throw std::logic_error("A task that was given back to the pool cannot be run or adopted again");
  if (newParent == parent) return;
  const bool linked = parent != nullptr;
  if (linked) Unlink();
  if (newParent != nullptr) {
    Link(*newParent);
  } else {
    manager = nullptr;
  }
  // The former parent's count goes last: it may be the last one, which releases the task.
  if (linked) DropRef();
}

void RoutineBase::CompleteMarker() {
  // A marker task: completing it is its whole step.
  if (firstChild != nullptr) ReleaseChildren();
  state = State::Finished;
  TakeFinish().Invoke();
}

void RoutineBase::StepHostBody(IStateMachineRef& box) {
  if (!BeginStep(box)) {
    if (escapedError) RethrowEscaped();
    return;
  }
  try {
    box.Advance();
  } catch (...) {
    // Bodies catch their own errors; this is a stop callback raising inside SetException.
    RoutineBase* const self = current;
    current = box.previous_;
    currentId = box.previousId_;
    BodySuspended(box);
    self->DropRef();
    throw;
  }
  Continuation next;
  try {
    next = EndBodyStep(box);
  } catch (...) {
    BodySuspended(box);
    throw;
  }
  BodySuspended(box);
  next.Invoke();
}

std::coroutine_handle<> RoutineBase::EndCoroutineStepSlow(IStateMachineRef& box) noexcept {
  Continuation next;
  try {
    next = EndBodyStep(box);
  } catch (...) {
    KeepEscaped(std::current_exception());
  }
  // May destroy the frame (its task was reset while it ran): nothing of it is used below.
  BodySuspended(box);
  if (!next) return std::noop_coroutine();
  return HandOver(std::move(next));
}

std::coroutine_handle<> RoutineBase::HandOver(Continuation next) noexcept {
  try {
    if (RoutineBase* target = next.StepTarget()) {
      IStateMachineRef* box = target->stateMachine;
      if (box != nullptr && box->coroutine_ && !box->running_) {
        if (target->state == State::NotStarted) target->state = State::Running;
        if (!target->BeginStep(*box)) return std::noop_coroutine();
        return box->coroutine_;
      }
    }
    next.Invoke();
  } catch (...) {
    KeepEscaped(std::current_exception());
  }
  return std::noop_coroutine();
}

void RoutineBase::KeepEscaped(std::exception_ptr error) noexcept {
  if (!escapedError) escapedError = std::move(error);
}

void RoutineBase::RethrowEscaped() { std::rethrow_exception(std::exchange(escapedError, nullptr)); }

void RoutineBase::ThrowDead() { throw std::runtime_error("Routine is dead!"); }

void RoutineBase::FinishSlow() {
  // The children go first, then a continuation registered again meanwhile is dropped as a
  // stop drops it, and a root's stop callback runs, with no error, before the continuation.
  if (firstChild != nullptr) ReleaseChildren();
  if (onFinish) onFinish = {};
  if (onStop) onStop.Invoke(nullptr);
}

void RoutineBase::Stop() { StopAndDrop(nullptr).NotifyStopped(); }

void RoutineBase::Stop(std::exception_ptr exception) { StopAndDrop(std::move(exception)); }

Continuation RoutineBase::StopAndDrop(std::exception_ptr exception) {
  id = 0;
  waitKey = 0;
  if (firstChild != nullptr) ReleaseChildren();
  Continuation dropped = std::move(onFinish);
  if (onStop) onStop.Invoke(std::move(exception));
  return dropped;
}

void RoutineBase::OnException(std::exception_ptr exception) {
  RoutineBase* root = this;
  while (root->parent != nullptr) root = root->parent;
  root->Stop(std::move(exception));
}

void RoutineBase::StopChildren() {
  for (RoutineBase* child = firstChild; child != nullptr;) {
    // A dead child has nothing left to stop: no children, no continuation, no callback.
    if (child->id == 0) {
      child = child->nextSibling;
      continue;
    }
    const Ref<RoutineBase> hold(child);
    child->Stop(nullptr);
    // A stop callback that moved the child elsewhere: walk again (stopped ones are skipped).
    child = child->parent == this ? child->nextSibling : firstChild;
  }
}

void RoutineBase::ReleaseChildren() {
  // One at a time from the front, so a release that runs code sees a consistent list.
  while (RoutineBase* child = firstChild) {
    child->Unlink();
    Release(Ref<RoutineBase>::Adopt(child));
  }
}

void RoutineBase::SweepChildren() {
  // Dead children leave the list and go back to the pool in list order; survivors keep
  // their order.
  for (RoutineBase* child = firstChild; child != nullptr;) {
    RoutineBase* next = child->nextSibling;
    if (child->id == 0) {
      child->Unlink();
      Release(Ref<RoutineBase>::Adopt(child));
      // A release that ran code and moved the next child elsewhere: walk again.
      if (next != nullptr && next->parent != this) next = firstChild;
    }
    child = next;
  }
}

CTask<void> RoutineBase::Continue() {
  Ref<TaskRoutine<void>> routine = Get<TaskRoutine<void>>(false);
  routine->state = State::Finished;
  return CTask<void>(std::move(routine));
}

void RoutineBase::ClearPools() {
  stateMachinePool.Clear();
  pool.Clear();
  resumerPool.Clear();
}

void RoutineBase::Report() {
  engine::EngineLog::Info("stateMachinePool = " + stateMachinePool.Report());
  engine::EngineLog::Info("pool = " + pool.Report());
  engine::EngineLog::Info("resumerPool = " + resumerPool.Report());
}

// Continuation members that run tasks.

Continuation Continuation::Callback(std::function<void()> callback) {
  Continuation c;
  if (callback) c.callback_ = new std::function<void()>(std::move(callback));
  return c;
}

void Continuation::Invoke() {
  if (callback_ != nullptr) {
    const std::unique_ptr<std::function<void()>> callback(std::exchange(callback_, nullptr));
    (*callback)();
    return;
  }
  if (routine_ == nullptr || routine_->id != id_) return;
  if (group_ != nullptr) {
    group_->step(*routine_);
  } else {
    routine_->Step();
  }
}

void Continuation::NotifyStopped() {
  if (group_ != nullptr && group_->stopped != nullptr && routine_ != nullptr && routine_->id == id_)
    group_->stopped(*routine_);
}

}  // namespace quarle
