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
  void AddNextFrameResumer(LightResumer resumer) { pendingNextFrameResumers.push_back(std::move(resumer)); }
  // Releases every root (its stop callback runs with none); the next-frame lists are kept.
  void StopAll();

  // For tests and reports.
  int MaxRoot() const noexcept { return maxRoot; }
  const std::vector<CTask<void>>& Roots() const noexcept { return roots; }
  std::size_t PendingNextFrameCount() const noexcept { return pendingNextFrameResumers.size(); }
  std::size_t NextFrameCount() const noexcept { return nextFrameResumers.size(); }

 private:
  static void DefaultOnStop(std::exception_ptr exception);

  std::vector<LightResumer> nextFrameResumers;
  std::vector<LightResumer> pendingNextFrameResumers;
  std::vector<CTask<void>> roots;  // an empty handle is a free slot; the list never shrinks
  std::int32_t maxRoot = -1;       // highest slot that may hold a live root
};

}  // namespace quarle
