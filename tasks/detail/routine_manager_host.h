#pragma once
// The frame wiring shared by the manager components (CTaskMgr, RoutineManagerBehavior): one
// RoutineManager, resumed in the frame phase, flushed in the late-frame phase, and stopped
// when the component is destroyed.

#include <utility>

#include "tasks/routine_manager.h"

namespace quarle::detail {

template <typename ComponentBase>
class RoutineManagerHost : public ComponentBase {
 public:
  void Update() override { routineManager.Update(); }
  void LateUpdate() override { routineManager.Flush(); }
  void OnDestroy() override { routineManager.StopAll(); }

  CTaskHandle Run(CTask<void> routine, RoutineBase::StopCallback onStop) {
    return routineManager.Run(std::move(routine), std::move(onStop));
  }
  void StopAll() { routineManager.StopAll(); }
  RoutineManager& Manager() { return routineManager; }

 private:
  RoutineManager routineManager;
};

}  // namespace quarle::detail
