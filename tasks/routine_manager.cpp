#include "tasks/routine_manager.h"

#include <stdexcept>
#include <utility>

#include "shell/clog.h"
#include "tasks/error_text.h"

namespace quarle {

RoutineManager::~RoutineManager() {
  StopAll();
  DropAll(nextFrameResumers);
  DropAll(pendingNextFrameResumers);
}

void RoutineManager::DropAll(std::vector<FrameWait>& waits) noexcept {
  for (FrameWait& wait : waits)
    if (wait.routine != nullptr) std::exchange(wait.routine, nullptr)->DropRef();
  waits.clear();
}

void RoutineManager::AddNextFrameResumer(const LightResumer& resumer) {
  if (!resumer.routine) return;
  pendingNextFrameResumers.push_back({resumer.routine.get(), resumer.id, 0});
  resumer.routine->AddRef();
}

CTaskHandle RoutineManager::Run(CTask<void> task, RoutineBase::StopCallback onStop) {
  if (!task) throw std::invalid_argument("RoutineManager.Run: no task to run");
  if (!onStop) onStop = &RoutineManager::DefaultOnStop;
  task->SetManager(this, std::move(onStop));
  std::size_t slot = 0;
  while (slot < roots.size() && roots[slot]) ++slot;
  if (slot == roots.size()) {
    roots.push_back(task);
    maxRoot = static_cast<std::int32_t>(slot);
  } else {
    roots[slot] = task;
    if (static_cast<std::int32_t>(slot) > maxRoot) maxRoot = static_cast<std::int32_t>(slot);
  }
  task->Step();
  // Made after the first step: a root that finished or failed in it is already dead.
  return CTaskHandle(std::move(task));
}

void RoutineManager::Update() {
  // Waits registered meanwhile go to the pending list, never to the one being walked. Each
  // entry is emptied before its step: if a step raises, Update leaves at once and the entries
  // not reached yet are resumed one swap later, the ones reached find nothing.
  for (std::size_t i = 0; i < nextFrameResumers.size(); ++i) {
    FrameWait& entry = nextFrameResumers[i];
    const Ref<RoutineBase> routine = Ref<RoutineBase>::Adopt(std::exchange(entry.routine, nullptr));
    if (!routine || routine->id != entry.id) continue;
    if (entry.waitKey != 0 && routine->waitKey != entry.waitKey) continue;
    routine->Step();
  }
  nextFrameResumers.clear();

  // Read after the resumptions, so roots run meanwhile are swept too.
  const std::int32_t last = maxRoot;
  maxRoot = -1;
  for (std::int32_t i = 0; i <= last && static_cast<std::size_t>(i) < roots.size(); ++i) {
    CTask<void>& slot = roots[static_cast<std::size_t>(i)];
    if (!slot) continue;
    if (slot->Id() != 0) {
      maxRoot = i;
      continue;
    }
    CTask<void> dead = std::move(slot);
    slot = {};
    RoutineBase::Release(dead.ref());
  }
}

void RoutineManager::StopAll() {
  // The slot is emptied only after the release: a stop callback that runs a new root then
  // finds it taken and puts the new root in a later slot, which this walk (bounded by the
  // current count) stops too.
  for (std::size_t i = 0; i < roots.size(); ++i) {
    if (!roots[i]) continue;
    CTask<void> root = roots[i];
    RoutineBase::Release(root.ref());
    roots[i] = {};
  }
}

void RoutineManager::DefaultOnStop(std::exception_ptr exception) {
  if (!exception) return;
  CLog::Error({ErrorText(exception)});
}

}  // namespace quarle
