#pragma once
// An operation of the player layer whose work runs on a bundle worker (BundleWorker) and that
// completes on the main thread at a frame pump after the work ended: what would stall the
// frame it ran in, such as the digest of a large body or a file written and flushed.
//
//   auto job = Md5Job::Start(bytes);   // posted at once
//   co_await *job;                     // a task continues at a later frame's pump
//   job->ThrowIfFailed();
//
// A job completes at the first pump after its work ended, and never in the frame it was
// started in, even when it was started from an earlier step of that frame's pump (a web
// request's completion) and its work ended before the bundle workers' step ran: a start
// and its completion are always at least one frame apart, whatever the machine's speed.
//
// The delivery holds the job until it completes, so a job whose owner lets go of it (a task
// stopped while it waits) still lives, with whatever it keeps for its work (the bytes it
// reads), until the worker is done with it. At process exit the workers finish the jobs
// they are running and take no new one; a job never delivered is never destroyed, so what
// it reads stays valid to the end.

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/async_operation.h"

namespace quarle::engine {

class Player;

class WorkerJob : public AsyncOperation {
 public:
  // What a job reads, shared with its owner: an aliasing pointer into the owner (a request
  // and its body) keeps the owner alive as long as the job.
  using Bytes = std::shared_ptr<const std::vector<std::uint8_t>>;

  // Once done: raises again, on the main thread, what the work raised on the worker; returns
  // when it succeeded.
  void ThrowIfFailed() const {
    if (failure_) std::rethrow_exception(failure_);
  }
  bool failed() const { return failure_ != nullptr; }

  // Tests: `gate` runs on the worker before the work of every job started from now on, so a
  // test can hold a job there (and count jobs); an empty function for none. Main thread.
  static void SetGateForTests(std::function<void(const WorkerJob&)> gate);

 protected:
  WorkerJob() = default;
  // Runs `work` on a worker. `work` touches nothing of the main thread; it may read and
  // write the job's own members, which the main thread reads only once the job is done.
  static void Post(std::shared_ptr<WorkerJob> job, std::function<void()> work);

 private:
  static void Deliver(std::shared_ptr<WorkerJob> job);

  std::exception_ptr failure_;
  // The player and frame the job was started in; no completion before the next frame.
  const Player* startPlayer_ = nullptr;
  int startFrame_ = 0;
};

}  // namespace quarle::engine
