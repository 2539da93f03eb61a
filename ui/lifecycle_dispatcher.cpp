#include "ui/lifecycle_dispatcher.h"

namespace quarle {

namespace {

// Calls a copy: a callback may replace itself, or destroy the element, while it runs.
template <typename F, typename... A>
void Notify(const F& callback, const A&... args) {
  if (!callback) return;
  const F call = callback;
  call(args...);
}

}  // namespace

void LifecycleDispatcher::Dispatch(const std::string& eventName) { Notify(onEvent, eventName); }
void LifecycleDispatcher::OnEnable() { Notify(onEnableEvent); }
void LifecycleDispatcher::OnDisable() { Notify(onDisableEvent); }
void LifecycleDispatcher::OnDestroy() { Notify(onDestroyEvent); }

}  // namespace quarle
