#pragma once
// A component with its own RoutineManager, wired like CTaskMgr (frame phase: Update,
// late-frame phase: Flush, destruction: StopAll), for scenes that carry one. The framework
// creates none.

#include "engine/core/component.h"
#include "tasks/routine_manager.h"

namespace quarle {

class RoutineManagerBehavior : public engine::Component {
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

}  // namespace quarle
