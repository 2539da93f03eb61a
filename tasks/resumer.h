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

template <>
class Resumer<void> final : public IResumer<void> {
 public:
  // Wakes the waiting body (inside this call), or remembers the resume when nobody waits.
  void Resume() override;
  void Reset() override {
    routine = {};
    wasResumed_ = false;
    id = 0;
  }
  // A resume arrived while nobody waited and has not been consumed yet.
  bool WasResumed() const noexcept { return wasResumed_; }
  int PoolSlot() const noexcept override { return PoolSlotOf<IResumerBase, Resumer>(); }

 private:
  friend struct RoutineExtensions;
  CTask<void> Await();

  CTask<void> routine;   // the marker task standing for the waiting body
  std::uint64_t id = 0;  // its id when the wait began
  bool wasResumed_ = false;
};

template <typename T>
class Resumer final : public IResumer<T> {
 public:
  // Delivers `value` to the waiting body (inside this call), or keeps it for the next await.
  void Resume(T value) override {
    if (routine) {
      if (id != routine->Id()) return;
      CTask<T> waiter = std::move(routine);
      Reset();
      waiter->SetResult(std::move(value));
      waiter->Step();
      return;
    }
    result = std::move(value);
    wasResumed_ = true;
  }
  void Reset() override {
    wasResumed_ = false;
    routine = {};
    id = 0;
  }
  bool WasResumed() const noexcept { return wasResumed_; }
  int PoolSlot() const noexcept override { return PoolSlotOf<IResumerBase, Resumer>(); }

 private:
  friend struct RoutineExtensions;
  CTask<T> Await() {
    CTask<T> marker(RoutineBase::Get<TaskRoutine<T>>(true));
    routine = marker;
    id = marker->Id();
    if (wasResumed_) {
      marker->SetResult(std::move(result));
      Reset();
    }
    return marker;
  }

  CTask<T> routine;
  std::uint64_t id = 0;
  T result{};  // the value of a resume that arrived while nobody waited
  bool wasResumed_ = false;
};

namespace detail {
// Thrown when a body awaits a resumer of another implementation.
[[noreturn]] void RefuseForeignResumer(const IResumerBase& resumer);
}  // namespace detail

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
