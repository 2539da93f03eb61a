#pragma once
// Running a task as an independent root on the framework's task manager (Mgr::Task).

#include <functional>

#include "tasks/c_task.h"
#include "tasks/c_task_handle.h"

namespace quarle {

struct CTaskExtension {
  // Runs `task` as a root of Mgr::Task's manager, with the default stop callback (which logs
  // an error). Throws std::logic_error when the task manager has not been created yet.
  static CTaskHandle Run(CTask<void> task);
  // The same, with `onCompleted` as the task's continuation: it runs when the task finishes
  // normally, unless a body that awaits the task replaces it.
  static CTaskHandle Run(CTask<void> task, std::function<void()> onCompleted);
};

}  // namespace quarle
