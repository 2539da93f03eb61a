/*
 * Hands tasks to the manager in Mgr::Task as roots, passing a null stop callback.
 */
#include "tasks/c_task_extension.h"

#include <stdexcept>
#include <utility>

#include "shell/mgr.h"
#include "tasks/c_task_mgr.h"

namespace quarle {

CTaskHandle CTaskExtension::Run(CTask<void> task) {
  if (Mgr::Task == nullptr)
    throw std::logic_error("CTaskExtension.Run: the task manager (Mgr.Task) has not been created yet");
  return Mgr::Task->Run(std::move(task), nullptr);
}

CTaskHandle CTaskExtension::Run(CTask<void> task, std::function<void()> onCompleted) {
  // Attached before the run, so a task that finishes while being started still calls it.
  if (task) task->OnCompleted(Continuation::Callback(std::move(onCompleted)));
  return Run(std::move(task));
}

}  // namespace quarle
