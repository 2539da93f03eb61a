#pragma once
// An exception that escapes a lifecycle call of one component is logged as an error, with its
// type and the stack trace of an error from managed code, and stops only that call: the frame,
// and every other component, go on.

#include <exception>
#include <string>

#include "engine/log/engine_log.h"
#include "engine/log/exception_text.h"

namespace quarle::engine {

template <typename F>
void Guarded(F&& call) noexcept {
  try {
    call();
  } catch (const std::exception& e) {
    EngineLog::Error(ExceptionText(e));
  } catch (...) {
    EngineLog::Error("System.Exception: unknown exception in a component");
  }
}

}  // namespace quarle::engine
