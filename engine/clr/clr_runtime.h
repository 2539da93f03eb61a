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

// Runaway recursion in managed code: the JIT raises StackOverflowException, which managed
// code may catch and which otherwise reaches the host as a ClrException; the thread goes on.
// Mono 6.8's interpreter runs each managed frame on the native stack and ends the process
// when that runs out ("Stack overflow in unmanaged"), about 35,000 frames deep on an 8 MB
// main thread (278,000 on 64 MB; the JIT gets 520,000 deep on 8 MB). The embedding API offers
// no way to turn that into a managed exception: a pending exception is raised only at
// safepoints, which the interpreter emits only in the cooperative suspend modes this host
// cannot use (see ClrRuntime::Start), and one raised from a profiler's method-enter hook finds
// no managed frame to unwind to and is fatal as well. A larger stack only delays the end.
// Its inliner has the same end at compile time: a small method without branches that calls
// itself (a getter that returns its own property) is inlined into itself as the first method
// calling it is compiled, whether that call runs or not. Mono's "-inline" interpreter option
// avoids that one but halves the speed of getter-heavy code, so it stays on.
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
