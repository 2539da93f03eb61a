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

// Set when the pool is destroyed at exit; a plain flag, readable for the rest of the exit.
bool poolStopped = false;

struct Job {
  std::uint64_t id;  // 0: nothing to deliver
  std::function<void()> work;
};

class Pool {
 public:
  ~Pool() {
    poolStopped = true;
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
    // A busy thread takes the job when it finishes its own: only a sleeping one needs waking.
    if (sleeping_ > 0) wake_.notify_one();
  }

  // Appends the ids of the jobs finished since the last call, in the order they finished.
  void TakeFinished(std::vector<std::uint64_t>& out) {
    std::lock_guard lock(mutex_);
    out.insert(out.end(), finished_.begin(), finished_.end());
    finished_.clear();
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
    std::unique_lock lock(mutex_);
    for (;;) {
      ++sleeping_;
      wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      --sleeping_;
      if (stopping_) return;
      Job job = std::move(queue_.front());
      queue_.pop_front();
      lock.unlock();
      job.work();
      job.work = nullptr;  // whatever the work held is released here, before delivery
      // The end of one job and the start of the next share one lock.
      lock.lock();
      if (job.id != 0) finished_.push_back(job.id);
      if (--busy_ == 0) idle_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::deque<Job> queue_;
  std::vector<std::uint64_t> finished_;
  std::size_t busy_ = 0;
  int sleeping_ = 0;  // threads waiting for a job
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

// Main-thread state: deliveries wait here, by job id, until their work has finished.
struct Deliveries {
  std::uint64_t nextId = 1;
  std::unordered_map<std::uint64_t, std::function<void()>> pending;
  // Ids taken from the workers and not delivered yet (kept between pumps only when a
  // delivery raised); its capacity is reused by every pump.
  std::vector<std::uint64_t> finished;
  // References given up and not yet handed to a worker. Release never registers the pump
  // step: a template dropped during static destruction (a loaded bundle held by a static)
  // must not reach the pump list, which may be gone by then.
  std::vector<std::shared_ptr<const void>> toRelease;
  bool pumpRegistered = false;  // the step is never unregistered
};

// References handed to a worker at once at the latest, so that code that drops templates
// without pumping (synchronous reads in a tool or a test) keeps only a few of them.
constexpr std::size_t kReleaseBatch = 64;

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

// Hands the references given up so far to a worker, which drops them with the job.
void ReleaseOnWorker(Deliveries& state) {
  std::vector<std::shared_ptr<const void>> held;
  held.reserve(kReleaseBatch);
  held.swap(state.toRelease);
  Workers().Push({0, [held = std::move(held)] {}});
}

}  // namespace

void BundleWorker::Post(std::function<void()> work, std::function<void()> deliver) {
  Deliveries& state = MainState();
  const std::uint64_t id = state.nextId++;
  state.pending.emplace(id, std::move(deliver));
  if (!state.pumpRegistered) {
    FramePump::Register(&BundleWorker::Pump);
    state.pumpRegistered = true;
  }
  Workers().Push({id, std::move(work)});
}

void BundleWorker::Release(std::shared_ptr<const void> holder, std::size_t bytes) {
  Deliveries& state = MainState();
  if (bytes < kWorkerFreeBytes || !state.pumpRegistered || poolStopped) return;  // dropped here
  state.toRelease.push_back(std::move(holder));
  if (state.toRelease.size() >= kReleaseBatch) ReleaseOnWorker(state);
}

void BundleWorker::Pump() {
  Deliveries& state = MainState();
  if (!state.toRelease.empty()) ReleaseOnWorker(state);
  if (state.pending.empty()) return;
  // Taken out of the state (keeping its capacity), so a delivery that pumps again works on
  // a list of its own.
  std::vector<std::uint64_t> finished = std::move(state.finished);
  Workers().TakeFinished(finished);
  std::size_t i = 0;
  try {
    for (; i < finished.size(); ++i) {
      auto it = state.pending.find(finished[i]);
      if (it == state.pending.end()) continue;
      std::function<void()> deliver = std::move(it->second);
      state.pending.erase(it);
      deliver();
    }
  } catch (...) {
    // A delivery that raised ends this pump; the ones after it run at the next, not never.
    finished.erase(finished.begin(), finished.begin() + static_cast<std::ptrdiff_t>(i + 1));
    finished.insert(finished.end(), state.finished.begin(), state.finished.end());
    state.finished = std::move(finished);
    throw;
  }
  finished.clear();
  if (state.finished.empty()) state.finished = std::move(finished);  // its capacity, for the next
}

std::size_t BundleWorker::InFlight() { return MainState().pending.size(); }

std::size_t BundleWorker::FinishedWaiting() {
  return Workers().FinishedCount() + MainState().finished.size();
}

void BundleWorker::WaitIdle() { Workers().WaitIdle(); }

}  // namespace quarle::engine
