#pragma once
// The one CLI runtime (Mono) of the process. Mono cannot be started twice, and its
// execution engine, symbol support and debugger agent are fixed when it starts, so the
// options are given first and the runtime starts lazily, at the first domain (the first
// hot-fix load, when the channel is known). Options given after that are refused.
// Main thread only: the runtime registers the thread that starts it.

#include <mono/utils/mono-forward.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quarle::engine {

enum class ClrExecution {
  Interpreter,  // as on devices, where no code may be generated
  Jit,          // development option: faster, and what the debugger agent knows best
};

const char* ClrExecutionName(ClrExecution execution);

struct ClrRuntimeOptions {
  ClrExecution execution = ClrExecution::Interpreter;
  // Keep symbol files (.mdb, portable PDB) so stack traces carry files and lines.
  bool symbols = false;
  // The soft debugger agent listens on 127.0.0.1:debuggerPort, never on other interfaces;
  // it implies symbols.
  bool debuggerAgent = false;
  std::uint16_t debuggerPort = 56000;

  bool operator==(const ClrRuntimeOptions&) const = default;
};

class ClrRuntime {
 public:
  // Throws ClrError once the runtime has started, or for port 0.
  static void Configure(const ClrRuntimeOptions& options);
  static const ClrRuntimeOptions& Options();

  // Starts the runtime with the configured options; does nothing when it runs already.
  // Throws ClrError when it cannot start (a failed start is not retried).
  static void Start();
  static bool IsStarted();
  // True when symbol files are read (symbols or debugger agent at start).
  static bool KeepsSymbols();

  // Binds the managed method "Namespace.Class::Method" (declared extern with
  // MethodImplOptions.InternalCall) to `function`, whose C signature must match the
  // managed one (MonoString* for string, MonoObject* for other references). Calls made
  // before the start are kept and bound when it starts. A C++ exception must never leave
  // `function`: it would unwind through managed frames.
  static void AddInternalCall(std::string_view name, const void* function);
  template <typename Result, typename... Args>
  static void AddInternalCall(std::string_view name, Result (*function)(Args...)) {
    AddInternalCall(name, reinterpret_cast<const void*>(function));
  }
  // Every name given to AddInternalCall so far, each once, sorted: what the process can bind,
  // to be held against the extern declarations of an assembly.
  static std::vector<std::string> InternalCallNames();

  // A full collection (tests and diagnostics).
  static void CollectGarbage();

  // Makes `domain` the current one if it is not already: objects are created in, and code
  // runs against the statics of, the current domain.
  static void EnterDomain(MonoDomain* domain);
};

}  // namespace quarle::engine
