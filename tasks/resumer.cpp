#include "tasks/resumer.h"

#include <stdexcept>
#include <string>
#include <typeinfo>

#include "tasks/error_text.h"

namespace quarle {

void Resumer<void>::Resume() {
  if (!routine) {
    wasResumed_ = true;
    return;
  }
  if (id != routine->Id()) return;  // the waiter was stopped, or its object serves another task
  CTask<void> waiter = std::move(routine);
  Reset();
  waiter->Step();  // a marker: finishes, and resumes the waiting body inside this call
}

CTask<void> Resumer<void>::Await() {
  CTask<void> marker(RoutineBase::Get<TaskRoutine<void>>(true));
  routine = marker;
  id = marker->Id();
  if (wasResumed_) {
    marker->SetResult();
    Reset();
  }
  return marker;
}

CTask<void> RoutineExtensions::GetAwaiter(IResumer<void>& resumer) {
  if (typeid(resumer) != typeid(Resumer<void>)) detail::RefuseForeignResumer(resumer);
  return static_cast<Resumer<void>&>(resumer).Await();
}

Ref<IResumer<void>> RoutineBase::GetResumer() { return resumerPool.Get<Resumer<void>>(); }

namespace detail {

void RefuseForeignResumer(const IResumerBase& resumer) {
  throw std::invalid_argument("Cannot await a resumer of type " + TypeName(typeid(resumer)) +
                              ": only resumers taken from RoutineBase::GetResumer can be awaited");
}

}  // namespace detail

}  // namespace quarle
