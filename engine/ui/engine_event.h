#pragma once
// A list of listeners called in the order they were added (a button's click, a slider's
// value change, a long press). Listeners may add or remove listeners while the event is
// being invoked: a removed listener is not called any more in that invocation, an added
// one waits for the next. A copy (Instantiate) starts without listeners, because listeners
// added by code capture the original object.

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace quarle::engine {

template <typename... Args>
class EngineEvent {
 public:
  using Listener = std::function<void(Args...)>;

  EngineEvent() = default;
  EngineEvent(const EngineEvent& /*other*/) {}
  EngineEvent& operator=(const EngineEvent& /*other*/) { return *this; }

  // Returns an id for RemoveListener.
  int AddListener(Listener listener) {
    const int id = nextId_++;
    listeners_.push_back({id, std::make_shared<Listener>(std::move(listener))});
    return id;
  }
  void RemoveListener(int id) {
    for (auto it = listeners_.begin(); it != listeners_.end(); ++it) {
      if (it->first == id) {
        listeners_.erase(it);
        return;
      }
    }
  }
  void RemoveAllListeners() { listeners_.clear(); }
  std::size_t listenerCount() const { return listeners_.size(); }

  void Invoke(Args... args) {
    const auto snapshot = listeners_;
    for (const auto& [id, listener] : snapshot)
      if (Contains(id) && *listener) (*listener)(args...);
  }

 private:
  bool Contains(int id) const {
    for (const auto& entry : listeners_)
      if (entry.first == id) return true;
    return false;
  }

  int nextId_ = 1;
  std::vector<std::pair<int, std::shared_ptr<Listener>>> listeners_;
};

}  // namespace quarle::engine
