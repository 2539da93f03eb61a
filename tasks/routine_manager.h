#pragma once
// The routine manager owns root tasks and turns frames into task steps. Run makes a task a
// root and steps it at once (it runs synchronously up to its first suspension). The
// manager itself completes only the next-frame waits: a wait registered during a frame is
// resumed by the first Update after the next Flush (the frame phase of the following
// frame, when Flush runs in the late-frame phase). Dead roots go back to the pool in the
// sweep at the end of each Update. Per frame nothing is allocated: the two lists are
// swapped, not copied, and root slots are reused lowest index first.

#include <cstdint>
#include <exception>
#include <vector>

#include "tasks/c_task.h"
#include "tasks/c_task_handle.h"
#include "tasks/light_resumer.h"

namespace quarle {

// Declared here as well: c_task.h includes this header at its end, possibly from inside one
// of these headers before its class is complete.
class CTaskHandle;
class LightResumer;

class RoutineManager {
 public:
  RoutineManager() = default;
  RoutineManager(const RoutineManager&) = delete;
  RoutineManager& operator=(const RoutineManager&) = delete;
  // Stops every root still alive: no task may outlive the manager it refers to.
  ~RoutineManager();

  // Makes `task` (a CTask<> that has not started) a root with `onStop` (when none, a stop
  // callback that logs the error) and steps it now.
  CTaskHandle Run(CTask<void> task, RoutineBase::StopCallback onStop = nullptr);
  // Frame phase: resumes the next-frame waits of the last Flush, then sweeps dead roots.
  void Update();
  // Late-frame phase: the waits registered since the last Flush become the next ones.
  void Flush() { nextFrameResumers.swap(pendingNextFrameResumers); }
  // A wait for the next frame by its marker task (what RoutineBase::WaitForNextFrame's
  // CTask<> registers): stepped if it is still in the use `resumer` names.
  void AddNextFrameResumer(const LightResumer& resumer);
  // A coroutine body waiting for the next frame itself: stepped while its wait key matches.
  void AddNextFrameWait(RoutineBase& body, std::uint64_t waitKey);
  // Releases every root (its stop callback runs with none); the next-frame lists are kept.
  void StopAll();

  // For tests and reports.
  int MaxRoot() const noexcept { return maxRoot; }
  const std::vector<CTask<void>>& Roots() const noexcept { return roots; }
  std::size_t PendingNextFrameCount() const noexcept { return pendingNextFrameResumers.size(); }
  std::size_t NextFrameCount() const noexcept { return nextFrameResumers.size(); }

 private:
  // One next-frame wait: the task to step, its id when the wait began and, for a body
  // waiting itself, its wait key (0 for a marker task). The list holds a count on the task.
  // Plain data, so the walked list empties at once.
  struct FrameWait {
    RoutineBase* routine;
    std::uint64_t id;
    std::uint64_t waitKey;
  };

  static void DefaultOnStop(std::exception_ptr exception);
  static void DropAll(std::vector<FrameWait>& waits) noexcept;

  std::vector<FrameWait> nextFrameResumers;
  std::vector<FrameWait> pendingNextFrameResumers;
  std::vector<CTask<void>> roots;  // an empty handle is a free slot; the list never shrinks
  std::int32_t maxRoot = -1;       // highest slot that may hold a live root
};

inline void RoutineManager::AddNextFrameWait(RoutineBase& body, std::uint64_t waitKey) {
  pendingNextFrameResumers.push_back({&body, body.id, waitKey});
  body.AddRef();
}

// The registration of a coroutine body awaiting the next frame directly (task_promise.h). The
// checks of RoutineBase::WaitForNextFrame have run in the call that made the wait.
inline void detail::PromiseBase::WaitForNextFrame() const {
  if (RoutineBase* waiter = Waiter()) waiter->manager->AddNextFrameWait(*waiter, waiter->SuspendOnWait());
}

}  // namespace quarle
