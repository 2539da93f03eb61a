#pragma once
// Hands an element's enable, disable and destroy events, and named events raised by
// Dispatch, to callbacks the game code sets. A copy of the element starts without
// callbacks: they belong to whoever set them on the original.

#include <functional>
#include <string>

#include "engine/core/component.h"

namespace quarle {

class LifecycleDispatcher : public engine::ComponentOf<LifecycleDispatcher> {
 public:
  LifecycleDispatcher() = default;
  LifecycleDispatcher(const LifecycleDispatcher& other) : ComponentOf(other) {}

  std::function<void()> onEnableEvent;
  std::function<void()> onDisableEvent;
  std::function<void()> onDestroyEvent;
  std::function<void(const std::string&)> onEvent;

  // onEvent with `eventName`, when set.
  void Dispatch(const std::string& eventName);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
};

}  // namespace quarle
