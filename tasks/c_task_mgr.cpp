#include "tasks/c_task_mgr.h"

#include "shell/mgr.h"

namespace quarle {

CTaskMgr::~CTaskMgr() {
  // The registry must not point at a destroyed manager (tests and the player's teardown
  // destroy it; CTaskExtension::Run then reports the missing manager instead of crashing).
  if (Mgr::Task == this) Mgr::Task = nullptr;
}

}  // namespace quarle
