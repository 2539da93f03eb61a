#pragma once
// The framework's task manager: a manager component on "__Manager__" (Mgr::Task) that owns
// the one RoutineManager every subsystem and the hot-fix code run their roots on. Its frame
// phase resumes the next-frame waits, its late-frame phase flushes the ones registered
// during the frame, and its destruction stops every root (Run, StopAll, Manager: see
// detail/routine_manager_host.h).

#include "shell/base_mgr.h"
#include "tasks/detail/routine_manager_host.h"

namespace quarle {

class CTaskMgr : public detail::RoutineManagerHost<BaseMgr<CTaskMgr>> {
 public:
  ~CTaskMgr() override;
};

}  // namespace quarle
