#pragma once
// Header only, for suites that link the player's worker jobs (engine/jobs): a gate that holds
// the chosen jobs on their worker, before their work starts, until the test opens it, and
// counts them. While a job is held the main thread goes on stepping frames, so a test can
// look at everything in between without timing anything.
//
//   WorkerGate gate(WorkerGate::Writes());   // holds every atomic write started from now on
//   ... RawFrame() until gate.Held() == 1 ...
//   gate.Open();
//
// Jobs take the gate that was set when they started: Detach() lets new jobs pass while the
// ones held stay held. A job is never held longer than 20 s, so a failing test ends instead
// of hanging on a worker; the destructor opens the gate and waits for the held jobs to leave
// it.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

#include "engine/jobs/atomic_write_job.h"
#include "engine/jobs/part_file_job.h"
#include "engine/jobs/worker_job.h"

namespace quarle::testing {

class WorkerGate {
 public:
  using Holds = std::function<bool(const engine::WorkerJob&)>;

  // Every job that puts a file in place: an atomic write, or a finished download's part
  // renamed over its target.
  static Holds Writes() {
    return [](const engine::WorkerJob& job) {
      if (dynamic_cast<const engine::AtomicWriteJob*>(&job) != nullptr) return true;
      return dynamic_cast<const engine::PartFileJob*>(&job) != nullptr;
    };
  }

  explicit WorkerGate(Holds holds) : state_(std::make_shared<State>()) {
    state_->holds = std::move(holds);
    engine::WorkerJob::SetGateForTests([state = state_](const engine::WorkerJob& job) { state->Pass(job); });
  }
  ~WorkerGate() {
    Detach();
    Open();
    std::unique_lock lock(state_->mutex);
    state_->changed.wait_for(lock, std::chrono::seconds(20), [&] { return state_->held == 0; });
  }
  WorkerGate(const WorkerGate&) = delete;
  WorkerGate& operator=(const WorkerGate&) = delete;

  // Jobs started from now on pass.
  void Detach() { engine::WorkerJob::SetGateForTests({}); }
  void Open() {
    {
      std::lock_guard lock(state_->mutex);
      state_->open = true;
    }
    state_->changed.notify_all();
  }
  // Jobs waiting at the gate now, and jobs that reached it in all (held or not).
  int Held() const {
    std::lock_guard lock(state_->mutex);
    return state_->held;
  }
  int Reached() const {
    std::lock_guard lock(state_->mutex);
    return state_->reached;
  }
  // Waits (real time, at most 20 s) until `count` jobs are held; false when they never were.
  bool WaitHeld(int count) const {
    std::unique_lock lock(state_->mutex);
    return state_->changed.wait_for(lock, std::chrono::seconds(20), [&] { return state_->held >= count; });
  }

 private:
  // Shared with the gate function the jobs copy, which may outlive this object.
  struct State {
    Holds holds;
    mutable std::mutex mutex;
    std::condition_variable changed;
    bool open = false;
    int held = 0;
    int reached = 0;

    void Pass(const engine::WorkerJob& job) {
      std::unique_lock lock(mutex);
      ++reached;
      if (open || !holds(job)) return;
      ++held;
      changed.notify_all();
      changed.wait_for(lock, std::chrono::seconds(20), [&] { return open; });
      --held;
      changed.notify_all();
    }
  };
  std::shared_ptr<State> state_;
};

}  // namespace quarle::testing
