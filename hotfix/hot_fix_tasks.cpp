/*
 * Turns native tasks into pairs of pointer and id for managed code, and turns such pairs back into
 * counted references. Hand makes a pair and FromManaged reads one out of a managed object, with
 * Live deciding whether it still names the same use of the task. Two process-wide lists hold
 * counts for tasks without a parent, and ReleaseFloating empties one and sweeps the other.
 */
#include "hotfix/hot_fix_tasks.h"

#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include <cstring>
#include <stdexcept>
#include <string>

namespace quarle {

RoutineBase* HotFixTasks::Live(void* task, std::uint64_t id) noexcept {
  auto* routine = static_cast<RoutineBase*>(task);
  // The id tells apart successive uses of one object: a pair with id 7 fails once the object reads
  // 0 (ended) or 9 (reused). Id 0 is refused first, since it would match an ended task.
  return routine != nullptr && id != 0 && routine->Id() == id ? routine : nullptr;
}

RoutineBase& HotFixTasks::Require(void* task, std::uint64_t id, const char* what) {
  RoutineBase* routine = Live(task, id);
  if (routine == nullptr)
    throw std::invalid_argument(std::string(what) + ": the task has ended (finished or stopped)");
  return *routine;
}

bool HotFixTasks::JustEnded(void* task, std::uint64_t id) noexcept {
  // Finished and stopped, not reset yet. A reset object reads NotStarted; a reused one has a
  // new id.
  auto* routine = static_cast<RoutineBase*>(task);
  return routine != nullptr && id != 0 && routine->Id() == 0 && routine->IsCompleted();
}

std::vector<Ref<RoutineBase>>& HotFixTasks::Floating() {
  static std::vector<Ref<RoutineBase>> floating;
  return floating;
}

void* HotFixTasks::Hand(Ref<RoutineBase> task, std::uint64_t* id) {
  *id = task->Id();
  RoutineBase* raw = task.get();
  // The id and raw pointer are read before this move empties `task`. With a parent, the count
  // taken by this call simply ends on return.
  if (raw->Parent() == nullptr) Floating().push_back(std::move(task));
  return raw;
}

std::vector<Ref<RoutineBase>>& HotFixTasks::Kept() {
  static std::vector<Ref<RoutineBase>> kept;
  return kept;
}

void HotFixTasks::KeepUntilEnd(Ref<RoutineBase> task) {
  for (const Ref<RoutineBase>& kept : Kept())
    if (kept.get() == task.get()) return;
  Kept().push_back(std::move(task));
}

void HotFixTasks::ReleaseFloating() noexcept {
  // Moved out first: a release may run code that hands out new tasks.
  std::vector<Ref<RoutineBase>> released;
  released.swap(Floating());
  std::vector<Ref<RoutineBase>>& kept = Kept();
  // The last entry fills a freed slot, so `i` stays to test it. With A ended, B live and C ended,
  // A leaves, C takes slot 0 and leaves, then B takes it and stays. `released` drops its counts
  // only on return, after this loop is done with the list.
  for (std::size_t i = 0; i < kept.size();) {
    if (kept[i]->Id() == 0) {
      released.push_back(std::move(kept[i]));
      kept[i] = std::move(kept.back());
      kept.pop_back();
    } else {
      ++i;
    }
  }
}

Ref<RoutineBase> HotFixTasks::FromManaged(const engine::ClrObject& task) {
  MonoObject* object = task.Get();
  if (object == nullptr) throw std::invalid_argument("no task: the hot-fix code gave null");
  MonoClass* type = mono_object_get_class(object);
  while (type != nullptr && std::strcmp(mono_class_get_name(type), "RoutineBase") != 0)
    type = mono_class_get_parent(type);
  if (type == nullptr) throw std::invalid_argument("a " + task.TypeName() + " is not a CTask");
  MonoClassField* taskField = mono_class_get_field_from_name(type, "m_Task");
  MonoClassField* idField = mono_class_get_field_from_name(type, "m_Id");
  void* pointer = nullptr;
  std::uint64_t id = 0;
  // Mono copies the field's full width into the buffer, so m_Task must stay pointer-sized and m_Id
  // 64 bits wide.
  mono_field_get_value(object, taskField, &pointer);
  mono_field_get_value(object, idField, &id);
  return Ref<RoutineBase>(&Require(pointer, id, "a task of the hot-fix code"));
}

CTask<void> HotFixTasks::TaskOf(const engine::ClrObject& task) {
  Ref<RoutineBase> routine = FromManaged(task);
  auto* plain = dynamic_cast<TaskRoutine<void>*>(routine.get());
  if (plain == nullptr)
    throw std::invalid_argument("a " + task.TypeName() + " is not a CTask without result");
  return CTask<void>(Ref<TaskRoutine<void>>(plain));
}

CTask<engine::ClrValue> HotFixTasks::ValueTaskOf(const engine::ClrObject& task) {
  Ref<RoutineBase> routine = FromManaged(task);
  // An ArrayTask is a different TaskRoutine type, so the cast gives null and it is refused here.
  auto* value = dynamic_cast<ValueTask*>(routine.get());
  if (value == nullptr) throw std::invalid_argument("a " + task.TypeName() + " is not a CTask with a result");
  return CTask<engine::ClrValue>(Ref<ValueTask>(value));
}

}  // namespace quarle
