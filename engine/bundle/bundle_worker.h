#pragma once
// The read workers of the bundle layer: a few threads that open bundle archives and decode
// assets, and the frame-pump step that hands each finished job back to the main thread.
//
//   BundleWorker::Post(work, deliver)
// runs `work` on a worker thread, then `deliver` on the main thread at the next frame pump
// after the work ended (never earlier, never inside Post). `work` must touch nothing that
// belongs to the main thread (engine objects, the log); `deliver` is kept and destroyed on
// the main thread only, so it may hold any of those.
//
//   BundleWorker::Release(holder, bytes)
// drops a reference: what takes long to free and belongs to no engine object (a large
// template's parsed tree is thousands of small blocks, an unloaded bundle's archive its bytes
// and libzip's entry table) is freed on a worker when that was the last reference, and costs
// the frame nothing. What is smaller than kWorkerFreeBytes (the bytes it was made from) is
// dropped here and now: a block freed on another thread than the one that allocated it costs
// the allocator more than freeing it in place, and the allocating thread gets no block back
// to reuse.

#include <cstddef>
#include <functional>
#include <memory>

namespace quarle::engine {

class BundleWorker {
 public:
  static void Post(std::function<void()> work, std::function<void()> deliver);
  // Main thread. The references dropped between two frame pumps leave together, as one job,
  // at the next (or once 64 are waiting); one dropped before any job was posted (no pump
  // step registered yet, as in a tool that only reads synchronously) or while the process
  // exits is dropped here and now.
  static void Release(std::shared_ptr<const void> holder, std::size_t bytes);
  static constexpr std::size_t kWorkerFreeBytes = 64 * 1024;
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
