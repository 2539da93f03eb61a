#include "tasks/routine_base.h"

#include <iterator>

#include "engine/log/engine_log.h"
#include "tasks/c_task.h"
#include "tasks/resumer.h"

namespace quarle {

constinit StateMachinePool RoutineBase::stateMachinePool;
constinit std::uint64_t RoutineBase::nextId = 1;
constinit TypedPool<RoutineBase> RoutineBase::pool;
constinit TypedPool<IResumerBase> RoutineBase::resumerPool;
constinit std::vector<RoutineBase::SteppingEntry> RoutineBase::steppingStack;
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
  routine->Reset();
  pool.Release(std::move(routine));
}

void RoutineBase::SetParent(RoutineBase* newParent) {
  // A stale reference to a task that went back to the pool must not attach it to a tree or
  // a manager: its next use would inherit them.
  if (inPool_)
    throw std::logic_error("A task that was given back to the pool cannot be run or adopted again");
  if (newParent == parent) return;
  Ref<RoutineBase> self(this);  // the former parent's list may hold the last count
  if (parent != nullptr) {
    // A task is in its parent's list once; searched from the end, where a task that is
    // adopted right after it was created (by a combinator) sits.
    auto& siblings = parent->children;
    for (auto it = siblings.rbegin(); it != siblings.rend(); ++it) {
      if (it->get() == this) {
        siblings.erase(std::next(it).base());
        break;
      }
    }
  }
  parent = newParent;
  if (newParent != nullptr) {
    manager = newParent->manager;
    newParent->children.push_back(self);
  } else {
    manager = nullptr;
  }
}

void RoutineBase::Step() {
  if (id == 0) return;
  if (state == State::NotStarted) state = State::Running;
  IStateMachineRef* box = stateMachine;
  if (box == nullptr) {
    // A marker task: completing it is its whole step.
    ReleaseChildren();
    state = State::Finished;
    TakeFinish().Invoke();
    return;
  }
  if (box->running_) return;  // its body is on the call stack already; it cannot be entered twice
  if (box->coroutine_) {
    // The coroutine ends this step itself when it suspends (see EndBodyStep).
    if (!BeginBodyStep()) return;
    box->coroutine_.resume();
    if (escapedError) [[unlikely]]
      std::rethrow_exception(std::exchange(escapedError, nullptr));
    return;
  }
  StepHostBody(*box);
}

void RoutineBase::StepHostBody(IStateMachineRef& box) {
  if (!BeginBodyStep()) return;
  try {
    box.Advance();
  } catch (...) {
    // Bodies catch their own errors; this is a stop callback raising inside SetException.
    const SteppingEntry top = steppingStack.back();
    steppingStack.pop_back();
    top.routine->DropRef();
    BodySuspended(box);
    throw;
  }
  Continuation next;
  try {
    next = EndBodyStep();
  } catch (...) {
    BodySuspended(box);
    throw;
  }
  BodySuspended(box);
  next.Invoke();
}

bool RoutineBase::BeginBodyStep() {
  IStateMachineRef* box = stateMachine;
  StopChildren();
  // A child's stop callback may have stopped or reset this task meanwhile.
  if (id == 0 || stateMachine != box) return false;
  AddRef();
  steppingStack.push_back({this, id});
  box->running_ = true;
  return true;
}

Continuation RoutineBase::EndBodyStep() {
  const SteppingEntry top = steppingStack.back();
  steppingStack.pop_back();
  Ref<RoutineBase> self = Ref<RoutineBase>::Adopt(top.routine);
  // Stopped (or stopped, reset and taken again) while its body ran: touch nothing more.
  if (self->id != top.id) return {};
  self->SweepChildren();
  if (self->state != State::Finished) return {};
  return self->TakeFinish();
}

void RoutineBase::BodySuspended(IStateMachineRef& box) noexcept {
  if (box.orphaned_) {
    box.Recycle();
    return;
  }
  box.running_ = false;
}

std::coroutine_handle<> RoutineBase::HandOver(Continuation next) noexcept {
  try {
    if (RoutineBase* target = next.StepTarget()) {
      IStateMachineRef* box = target->stateMachine;
      if (box != nullptr && box->coroutine_ && !box->running_) {
        if (target->state == State::NotStarted) target->state = State::Running;
        if (!target->BeginBodyStep()) return std::noop_coroutine();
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

Continuation RoutineBase::TakeFinish() {
  Continuation next = std::move(onFinish);
  // A root's stop callback therefore runs, with no error, before the continuation.
  Stop(nullptr);
  return next;
}

void RoutineBase::Stop() { StopAndDrop(nullptr).NotifyStopped(); }

void RoutineBase::Stop(std::exception_ptr exception) { StopAndDrop(std::move(exception)); }

Continuation RoutineBase::StopAndDrop(std::exception_ptr exception) {
  id = 0;
  if (!children.empty()) ReleaseChildren();
  Continuation dropped;
  if (onFinish) dropped = std::move(onFinish);
  if (onStop) {
    // Taken out first, so a callback that stops or releases the task again cannot run twice.
    StopCallback callback = std::move(onStop);
    onStop = nullptr;
    callback(std::move(exception));
  }
  return dropped;
}

void RoutineBase::OnException(std::exception_ptr exception) {
  RoutineBase* root = this;
  while (root->parent != nullptr) root = root->parent;
  root->Stop(std::move(exception));
}

void RoutineBase::StopChildren() {
  for (std::size_t i = 0; i < children.size(); ++i) {
    // A dead child has nothing left to stop: no children, no continuation, no callback.
    if (!children[i] || children[i]->id == 0) continue;
    Ref<RoutineBase> child = children[i];
    child->Stop(nullptr);
  }
}

void RoutineBase::ReleaseChildren() {
  for (std::size_t i = 0; i < children.size(); ++i) {
    Ref<RoutineBase> child = std::move(children[i]);
    if (child) Release(std::move(child));
  }
  children.clear();
}

void RoutineBase::SweepChildren() {
  // Dead children leave the list and go back to the pool in list order; survivors keep
  // their order. Bounds are re-read because a release may run a caller's code.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < children.size(); ++i) {
    if (children[i] && children[i]->id != 0) {
      if (i != kept) children[kept] = std::move(children[i]);
      ++kept;
      continue;
    }
    Ref<RoutineBase> dead = std::move(children[i]);
    if (dead) Release(std::move(dead));
  }
  if (kept < children.size()) children.resize(kept);
}

void RoutineBase::Reset() {
  Stop(nullptr);
  state = State::NotStarted;
  ResetBody();
  parent = nullptr;
  manager = nullptr;
}

void RoutineBase::ResetBody() {
  IStateMachineRef* box = std::exchange(stateMachine, nullptr);
  if (box == nullptr) return;
  // A body that is running cannot be destroyed under its own feet; it recycles itself at
  // its next suspension.
  if (box->running_) {
    box->orphaned_ = true;
    return;
  }
  box->Recycle();
}

void RoutineBase::AttachBody(IStateMachineRef* box) {
  ResetBody();
  stateMachine = box;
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
  if (callback) c.callback_ = std::make_unique<std::function<void()>>(std::move(callback));
  return c;
}

void Continuation::Invoke() {
  if (callback_) {
    auto callback = std::move(callback_);
    (*callback)();
    return;
  }
  if (routine_ == nullptr || routine_->id != id_) return;
  if (step_ != nullptr) {
    step_(*routine_);
  } else {
    routine_->Step();
  }
}

void Continuation::NotifyStopped() {
  if (stopped_ != nullptr && routine_ != nullptr && routine_->id == id_) stopped_(*routine_);
}

}  // namespace quarle
