#pragma once
// Resumers: the bridge between a waiting task and something outside the task tree (an
// engine event, another subsystem's callback). A body awaits the resumer; whoever holds it
// calls Resume when the awaited thing has happened, and the body continues inside that
// call. A resume that arrives before anyone waits is remembered (WasResumed); one that
// arrives after the waiter was stopped, or after its task object was reused, is ignored.
//
// Pattern: r = RoutineBase::GetResumer<T>(); hand r to the event source; co_await r; then
// RoutineBase::ReleaseResumer(r) once the event source has made its last call.

#include <cstdint>
#include <typeinfo>
#include <utility>

#include "tasks/c_task.h"
#include "tasks/ref.h"
#include "tasks/typed_pool.h"

namespace quarle {

// Common base, so that one pool (RoutineBase::resumerPool) holds every kind.
class IResumerBase : public RefCounted {
 public:
  // The resumer pool stack of the exact type; implementations outside the library share one.
  virtual int PoolSlot() const noexcept { return PoolSlotOf<IResumerBase, IResumerBase>(); }

 protected:
  IResumerBase() = default;
};

template <typename T>
class IResumer : public IResumerBase {
 public:
  virtual void Resume(T result) = 0;
  virtual void Reset() = 0;
};

template <>
class IResumer<void> : public IResumerBase {
 public:
  virtual void Resume() = 0;
  virtual void Reset() = 0;
};

namespace detail {

// What every pooled resumer knows of its waiter: the task to step (the marker task a host
// body awaits, or the coroutine body itself when it awaits the resumer directly), its id
// when the wait began, and for a body the key of that wait. A resume steps the waiter only
// while all of them still match.
class ResumerWait {
 public:
  // A resume arrived while nobody waited and has not been consumed yet.
  bool WasResumed() const noexcept { return wasResumed_; }

 protected:
  ResumerWait() = default;
  bool Waiting() const noexcept { return routine->id == id && (wait == 0 || routine->waitKey == wait); }
  // Back to idle: nobody waits, nothing pending.
  void Clear() noexcept {
    wasResumed_ = false;
    if (routine) Ref<RoutineBase>(std::move(routine));  // dropped here
    id = 0;
    wait = 0;
  }
  // A coroutine body awaits the resumer directly.
  void WaitedOnBy(RoutineBase& body) noexcept {
    routine = Ref<RoutineBase>(&body);
    id = body.id;
    wait = body.SuspendOnWait();
  }
  // A resume that came first lets the await continue at once; the resumer goes back to idle.
  bool TakeEarlyResume() noexcept {
    if (!wasResumed_) return false;
    Clear();
    return true;
  }
  // A host body awaits it: the marker task stands for the body.
  void WaitedOnByMarker(Ref<RoutineBase> marker) noexcept {
    id = marker->id;
    wait = 0;
    routine = std::move(marker);
  }

  Ref<RoutineBase> routine;  // the waiter, while one waits
  std::uint64_t id = 0;      // its id when the wait began; 0 when nobody waits
  std::uint64_t wait = 0;    // the body's wait key; 0 for a marker task
  bool wasResumed_ = false;
};

}  // namespace detail

template <>
class Resumer<void> final : public IResumer<void>, public detail::ResumerWait {
 public:
  // Wakes the waiting body (inside this call), or remembers the resume when nobody waits.
  void Resume() override {
    if (!routine) {
      wasResumed_ = true;
      return;
    }
    if (!Waiting()) return;  // the waiter was stopped, or its object serves another task
    Ref<RoutineBase> waiter = std::move(routine);
    Clear();
    waiter->Step();  // a marker finishes and resumes the body; a body resumes itself
  }
  void Reset() override { Clear(); }
  int PoolSlot() const noexcept override { return PoolSlotOf<IResumerBase, Resumer>(); }

 private:
  friend struct RoutineExtensions;
  template <typename U>
  friend struct detail::ResumerAwaiter;
  CTask<void> Await();
};

template <typename T>
class Resumer final : public IResumer<T>, public detail::ResumerWait {
 public:
  // Delivers `value` to the waiting body (inside this call), or keeps it for the next await.
  void Resume(T value) override {
    if (!routine) {
      result = std::move(value);
      wasResumed_ = true;
      return;
    }
    if (!Waiting()) return;
    Ref<RoutineBase> waiter = std::move(routine);
    const bool marker = wait == 0;
    Clear();
    if (marker) {
      static_cast<TaskRoutine<T>&>(*waiter).SetResult(std::move(value));
    } else {
      result = std::move(value);  // the body reads it within the step below
    }
    waiter->Step();
  }
  void Reset() override { Clear(); }
  int PoolSlot() const noexcept override { return PoolSlotOf<IResumerBase, Resumer>(); }

 private:
  friend struct RoutineExtensions;
  template <typename U>
  friend struct detail::ResumerAwaiter;
  CTask<T> Await() {
    CTask<T> marker(RoutineBase::Get<TaskRoutine<T>>(true));
    WaitedOnByMarker(marker.ref());
    if (wasResumed_) {
      marker->SetResult(std::move(result));
      Clear();
    }
    return marker;
  }

  T result{};  // a resume's value: kept while nobody waits, or handed to a body awaiting directly
};

template <typename T>
CTask<T> RoutineExtensions::GetAwaiter(IResumer<T>& resumer) {
  if (typeid(resumer) != typeid(Resumer<T>)) detail::RefuseForeignResumer(resumer);
  return static_cast<Resumer<T>&>(resumer).Await();
}

template <typename T>
Ref<IResumer<T>> RoutineBase::GetResumer() {
  return resumerPool.Get<Resumer<T>>();
}

template <typename T>
void RoutineBase::ReleaseResumer(Ref<IResumer<T>> resumer) {
  if (!resumer) return;
  resumer->Reset();
  resumerPool.Release(std::move(resumer));
}

}  // namespace quarle
