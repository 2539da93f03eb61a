#pragma once
// The stop callback slot of a task (`onStop`), which only roots fill. A plain function (the
// manager's default callback) is kept as a function pointer; any other callable is boxed once,
// when the root is run. Either way the slot is two words, so it costs a task that is not a
// root nothing but those words.

#include <exception>
#include <functional>
#include <utility>

namespace quarle::detail {

class StopHook {
 public:
  using Callback = std::function<void(std::exception_ptr)>;

  StopHook() noexcept = default;
  StopHook(const StopHook&) = delete;
  StopHook& operator=(const StopHook&) = delete;
  ~StopHook() { delete boxed_; }

  void Set(Callback callback) {
    Clear();
    if (!callback) return;
    if (auto* function = callback.target<Plain>()) {
      plain_ = *function;
    } else {
      boxed_ = new Callback(std::move(callback));
    }
  }
  void Clear() noexcept {
    delete std::exchange(boxed_, nullptr);
    plain_ = nullptr;
  }
  explicit operator bool() const noexcept { return plain_ != nullptr || boxed_ != nullptr; }

  // Empties the slot first, so a callback that stops or releases the task again cannot run
  // twice, then calls what it held.
  void Invoke(std::exception_ptr exception) {
    if (Plain plain = std::exchange(plain_, nullptr)) {
      plain(std::move(exception));
      return;
    }
    Callback* boxed = std::exchange(boxed_, nullptr);
    if (boxed == nullptr) return;
    struct Owner {
      Callback* callback;
      ~Owner() { delete callback; }
    } owner{boxed};
    (*boxed)(std::move(exception));
  }

 private:
  using Plain = void (*)(std::exception_ptr);
  Plain plain_ = nullptr;
  Callback* boxed_ = nullptr;
};

}  // namespace quarle::detail
