#pragma once
// What WaitForAll and WaitForAny share: the group task is a marker task (Running, child of
// the task being stepped) and the given tasks become its children, adopted in the order
// the sequence yields them and started with Start (a started task is not stepped again).
// If the group dies while a member is being started (an error in that member's tree ended
// the tree holding the group), the combinator returns the dead group at once.

#include <cstdint>
#include <exception>
#include <stdexcept>
#include <type_traits>

#include "tasks/c_task.h"
#include "tasks/detail/routine_range.h"

namespace quarle::detail {

struct Groups {
  template <typename E>
  static RoutineBase* AsRoutine(E&& element) {
    using Element = std::remove_cvref_t<E>;
    RoutineBase* routine = nullptr;
    if constexpr (TaskTraits<Element>::isTask || IsRef<Element>::value) {
      routine = element.get();
    } else {
      routine = element;
    }
    if (routine == nullptr) throw std::invalid_argument("a combinator was given an empty task");
    return routine;
  }

  // A WaitForAll member stopped from outside before it finished: the group can never
  // complete, so the tree that awaits it ends with this error instead of waiting for ever.
  static constexpr const char* kStoppedMember =
      "WaitForAll: a task of the group was stopped before it finished";
  static void MemberStopped(RoutineBase& group) {
    group.OnException(std::make_exception_ptr(std::runtime_error(kStoppedMember)));
  }

  template <typename G>
  static void StepAllOf(RoutineBase& group) {
    static_cast<TaskRoutine<G>&>(group).StepAll();
  }
  template <typename G>
  static void StepAnyOf(RoutineBase& group) {
    static_cast<TaskRoutine<G>&>(group).StepAny();
  }
  template <typename G>
  static constexpr Continuation::GroupSteps kAllSteps{&StepAllOf<G>, &MemberStopped};
  template <typename G>
  static constexpr Continuation::GroupSteps kAnySteps{&StepAnyOf<G>, nullptr};

  // WaitForAll: completes when every member has finished (G = void, or std::vector<T>).
  template <typename G, typename R>
  static CTask<G> All(R&& routines) {
    CTask<G> group(RoutineBase::Get<TaskRoutine<G>>(true));
    const std::uint64_t groupId = group->id;
    for (auto&& element : routines) {
      RoutineBase* member = AsRoutine(element);
      member->SetParent(group.get());
      member->Start();
      if (group->id != groupId) return group;
      if (member->IsCompleted()) continue;
      if (member->IsDead()) throw std::runtime_error(kStoppedMember);
      member->OnCompleted(Continuation::Group(*group, kAllSteps<G>));
    }
    // Completes the group when every task finished while being started (or there was none).
    // Checked even when some task suspended: one that finished while a later one was being
    // started ran its StepAll too early, and when every later task then finished at once
    // nobody else is left to complete the group. StepAll returns while any task is unfinished.
    group->StepAll();
    return group;
  }

  // WaitForAny: completes when the first started member finishes. Members after one that
  // finished while being started are adopted but never started.
  template <typename G, typename R>
  static CTask<G> Any(R&& routines) {
    CTask<G> group(RoutineBase::Get<TaskRoutine<G>>(true));
    const std::uint64_t groupId = group->id;
    bool oneFinished = false;
    for (auto&& element : routines) {
      RoutineBase* member = AsRoutine(element);
      member->SetParent(group.get());
      if (oneFinished) continue;
      member->Start();
      if (group->id != groupId) return group;
      if (member->IsCompleted()) {
        oneFinished = true;
      } else if constexpr (std::is_void_v<G>) {
        member->OnCompleted(Continuation::StepOf(*group));
      } else {
        member->OnCompleted(Continuation::Group(*group, kAnySteps<G>));
      }
    }
    if (group->firstChild == nullptr || oneFinished) {
      if constexpr (std::is_void_v<G>) {
        group->Step();
      } else {
        group->StepAny();
      }
    }
    return group;
  }
};

}  // namespace quarle::detail
