#pragma once
// The read workers of the bundle layer: a few threads that open bundle archives and decode
// assets, and the frame-pump step that hands each finished job back to the main thread.
//
//   BundleWorker::Post(work, deliver)
// runs `work` on a worker thread, then `deliver` on the main thread at the next frame pump
// after the work ended (never earlier, never inside Post). `work` must touch nothing that
// belongs to the main thread (engine objects, the log); `deliver` is kept and destroyed on
// the main thread only, so it may hold any of those.

#include <cstddef>
#include <functional>

namespace quarle::engine {

class BundleWorker {
 public:
  static void Post(std::function<void()> work, std::function<void()> deliver);
  // The frame-pump step: runs the deliveries of finished jobs in the order they finished.
  static void Pump();
  // Jobs posted and not yet delivered.
  static std::size_t InFlight();
  // Jobs whose work has ended and whose delivery waits for the next pump.
  static std::size_t FinishedWaiting();
  // Waits (blocking, for tests and tools) until no work is queued or running.
  static void WaitIdle();
};

}  // namespace quarle::engine
