#pragma once
// The framework's task manager: a manager component on "__Manager__" (Mgr::Task) that owns
// the one RoutineManager every subsystem and the hot-fix code run their roots on. Its frame
// phase resumes the next-frame waits, its late-frame phase flushes the ones registered
// during the frame, and its destruction stops every root.

#include "shell/base_mgr.h"
#include "tasks/routine_manager.h"

namespace quarle {

class CTaskMgr : public BaseMgr<CTaskMgr> {
 public:
  ~CTaskMgr() override;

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
