#include "engine/jobs/worker_job.h"

#include "engine/bundle/bundle_worker.h"
#include "engine/core/player.h"

namespace quarle::engine {
namespace {

std::function<void(const WorkerJob&)>& Gate() {
  static std::function<void(const WorkerJob&)> gate;
  return gate;
}

}  // namespace

void WorkerJob::SetGateForTests(std::function<void(const WorkerJob&)> gate) { Gate() = std::move(gate); }

void WorkerJob::Post(std::shared_ptr<WorkerJob> job, std::function<void()> work) {
  job->startPlayer_ = Player::Current();
  job->startFrame_ = job->startPlayer_ != nullptr ? job->startPlayer_->frameCount() : 0;
  WorkerJob* const running = job.get();
  // The gate is copied here, on the main thread, so the worker never reads the shared one.
  BundleWorker::Post(
      [running, work = std::move(work), gate = Gate()] {
        try {
          if (gate) gate(*running);
          work();
        } catch (...) {
          running->failure_ = std::current_exception();
        }
      },
      [job = std::move(job)]() mutable { Deliver(std::move(job)); });
}

void WorkerJob::Deliver(std::shared_ptr<WorkerJob> job) {
  const Player* const player = Player::Current();
  if (player != nullptr && player == job->startPlayer_ && player->frameCount() == job->startFrame_) {
    // Done within the frame it was started in: held over to the next pump by a job with no
    // work.
    BundleWorker::Post([] {}, [job = std::move(job)]() mutable { Deliver(std::move(job)); });
    return;
  }
  job->Complete();
}

}  // namespace quarle::engine
