#pragma once
// An exception that escapes a lifecycle call of one component is logged as an error and
// stops only that call: the frame, and every other component, go on.

#include <exception>
#include <string>

#include "engine/log/engine_log.h"

namespace quarle::engine {

template <typename F>
void Guarded(F&& call) noexcept {
  try {
    call();
  } catch (const std::exception& e) {
    EngineLog::Error(e.what());
  } catch (...) {
    EngineLog::Error("unknown exception in a component");
  }
}

}  // namespace quarle::engine
