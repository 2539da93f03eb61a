#pragma once
// Hot-fix code that native code calls back from its own loops (a button's click in the event
// system, a tween's setter in the frame pump): an error it raises is logged with the managed
// stack trace and goes no further, so the loop, and every other listener, carries on.

#include <exception>
#include <string>

#include "engine/clr/clr_error.h"
#include "engine/log/engine_log.h"

namespace quarle {

// Runs `call`; answers false after logging "<what> failed: <error>" and the stack trace.
template <typename F>
bool GuardedHotFixCall(const char* what, F&& call) noexcept {
  try {
    call();
    return true;
  } catch (const engine::ClrException& e) {
    engine::EngineLog::Error(std::string(what) + " failed: " + e.what() + "\n" + e.StackTrace());
  } catch (const std::exception& e) {
    engine::EngineLog::Error(std::string(what) + " failed: " + e.what());
  } catch (...) {
    engine::EngineLog::Error(std::string(what) + " failed");
  }
  return false;
}

}  // namespace quarle
