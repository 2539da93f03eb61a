#include "engine/bundle/bundle_worker.h"

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/core/frame_pump.h"

namespace quarle::engine {
namespace {

struct Job {
  std::uint64_t id;
  std::function<void()> work;
};

class Pool {
 public:
  ~Pool() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    for (auto& t : threads_) t.join();
  }

  void Push(Job job) {
    std::lock_guard lock(mutex_);
    // Threads start with the first job: a process that never reads a bundle runs none.
    if (threads_.empty()) {
      const unsigned n = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
      for (unsigned i = 0; i < n; ++i) threads_.emplace_back([this] { Run(); });
    }
    queue_.push_back(std::move(job));
    ++busy_;
    wake_.notify_one();
  }

  std::vector<std::uint64_t> TakeFinished() {
    std::lock_guard lock(mutex_);
    std::vector<std::uint64_t> out(finished_.begin(), finished_.end());
    finished_.clear();
    return out;
  }

  std::size_t FinishedCount() {
    std::lock_guard lock(mutex_);
    return finished_.size();
  }

  void WaitIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return busy_ == 0; });
  }

 private:
  void Run() {
    for (;;) {
      Job job;
      {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (stopping_) return;
        job = std::move(queue_.front());
        queue_.pop_front();
      }
      job.work();
      job.work = nullptr;  // whatever the work held is released here, before delivery
      std::lock_guard lock(mutex_);
      finished_.push_back(job.id);
      if (--busy_ == 0) idle_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::deque<Job> queue_;
  std::deque<std::uint64_t> finished_;
  std::size_t busy_ = 0;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

// Main-thread state: deliveries wait here, by job id, until their work has finished.
struct Deliveries {
  std::uint64_t nextId = 1;
  std::unordered_map<std::uint64_t, std::function<void()>> pending;
};

// Never destroyed: a delivery still pending at exit may hold engine objects, whose registry
// could already be gone by then.
Deliveries& MainState() {
  static Deliveries* state = new Deliveries;
  return *state;
}

// Destroyed at exit: the threads are stopped and joined (a job running then finishes first).
Pool& Workers() {
  static Pool pool;
  return pool;
}

}  // namespace

void BundleWorker::Post(std::function<void()> work, std::function<void()> deliver) {
  Deliveries& state = MainState();
  const std::uint64_t id = state.nextId++;
  state.pending.emplace(id, std::move(deliver));
  FramePump::Register(&BundleWorker::Pump);
  Workers().Push({id, std::move(work)});
}

void BundleWorker::Pump() {
  Deliveries& state = MainState();
  if (state.pending.empty()) return;
  for (std::uint64_t id : Workers().TakeFinished()) {
    auto it = state.pending.find(id);
    if (it == state.pending.end()) continue;
    std::function<void()> deliver = std::move(it->second);
    state.pending.erase(it);
    deliver();
  }
}

std::size_t BundleWorker::InFlight() { return MainState().pending.size(); }

std::size_t BundleWorker::FinishedWaiting() { return Workers().FinishedCount(); }

void BundleWorker::WaitIdle() { Workers().WaitIdle(); }

}  // namespace quarle::engine
