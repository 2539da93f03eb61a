/*
 * Lets a resumer be awaited through a marker task, which gets its result at once when the resume
 * came first.
 */
#include "tasks/resumer.h"

#include <stdexcept>
#include <string>
#include <typeinfo>

#include "tasks/error_text.h"

namespace quarle {

CTask<void> Resumer<void>::Await() {
  CTask<void> marker(RoutineBase::Get<TaskRoutine<void>>(true));
  WaitedOnByMarker(marker.ref());
  // Registering the marker leaves this flag alone; Clear then consumes it, so one early resume
  // completes one await.
  if (wasResumed_) {
    marker->SetResult();
    Clear();
  }
  return marker;
}

CTask<void> RoutineExtensions::GetAwaiter(IResumer<void>& resumer) {
  // The exact type match is what makes the downcast below valid.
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
