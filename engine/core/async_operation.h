#pragma once
// An operation of the player layer that finishes later (a web request, a bundle request,
// an asset read). Completion is always observed on the main thread: the subsystem that
// runs the operation calls Complete() from its frame-pump step, which runs the callbacks.

#include <functional>
#include <vector>

namespace quarle::engine {

class AsyncOperation {
 public:
  AsyncOperation() = default;
  AsyncOperation(const AsyncOperation&) = delete;
  AsyncOperation& operator=(const AsyncOperation&) = delete;
  virtual ~AsyncOperation() = default;

  bool isDone() const { return done_; }
  // 0..1; 1 once done.
  virtual float progress() const { return done_ ? 1.0f : progress_; }

  // Runs `callback` on the main thread when the operation completes; if it already has,
  // at once. Callbacks run in the order they were added.
  void OnCompleted(std::function<void()> callback) {
    if (done_) {
      callback();
      return;
    }
    callbacks_.push_back(std::move(callback));
  }
  // Destroys the callbacks unrun, and with them what they hold, for an operation that will
  // never complete (the process is ending): an owner its own callback holds would otherwise
  // keep itself and the operation alive for good.
  void DropCallbacks() {
    auto dropped = std::move(callbacks_);
    callbacks_.clear();
  }

 protected:
  void SetProgress(float value) { progress_ = value; }
  // Marks the operation done and runs the callbacks once. Main thread only.
  void Complete() {
    if (done_) return;
    done_ = true;
    progress_ = 1.0f;
    auto callbacks = std::move(callbacks_);
    callbacks_.clear();
    for (auto& cb : callbacks) cb();
  }

 private:
  bool done_ = false;
  float progress_ = 0.0f;
  std::vector<std::function<void()>> callbacks_;
};

}  // namespace quarle::engine
