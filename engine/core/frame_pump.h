#pragma once
// Process-wide list of the player layer's delivery steps (finished transfers, finished asset
// reads, native messages). The player runs them at the start of every frame, on the main
// thread, before any component; a subsystem registers its step once, the first time it
// has work in flight.

#include <cstddef>

namespace quarle::engine {

class FramePump {
 public:
  using Step = void (*)();
  // Registering the same step twice keeps one entry.
  static void Register(Step step);
  static void Unregister(Step step);
  // Runs every registered step once, in registration order.
  static void RunAll();
  static std::size_t Count();
};

}  // namespace quarle::engine
