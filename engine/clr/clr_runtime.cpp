#include "engine/clr/clr_runtime.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <fcntl.h>
#include <mono/jit/jit.h>
#include <mono/metadata/appdomain.h>
#include <mono/metadata/loader.h>
#include <mono/metadata/mono-config.h>
#include <mono/metadata/mono-debug.h>
#include <mono/metadata/mono-gc.h>
#include <netinet/in.h>
#include <pthread.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <set>
#include <utility>
#include <vector>

#include "engine/clr/clr_error.h"
#include "engine/log/engine_log.h"

#if defined(__SANITIZE_ADDRESS__)
// Mono keeps its metadata, JIT and thread structures until the process exits and frees
// none of them; under LeakSanitizer that would fail every program that embeds it. Its
// debugger agent's formatted strings come from vasprintf with a stack the sanitizer
// cannot walk past (Mono is built without frame pointers), hence the second line.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libmonosgen-2.0.so\n"
         "leak:__vasprintf_internal\n";
}
#endif

namespace quarle::engine {
namespace {

// Mono 6.8 has no public name for "interpreter only": its execution-mode switch takes
// MONO_AOT_MODE_LAST for it (what `mono --interpreter` selects). Setting the exported
// mono_use_interpreter flag alone still runs everything through the JIT.
constexpr MonoAotMode kInterpreterOnly = MONO_AOT_MODE_LAST;

struct RuntimeState {
  ClrRuntimeOptions options;
  bool started = false;
  bool startFailed = false;
  std::vector<std::pair<std::string, const void*>> pendingInternalCalls;
  std::set<std::string> internalCallNames;
};

RuntimeState& State() {
  static RuntimeState state;
  return state;
}

// Mono's agent says nothing when its port is taken and the game simply runs without a
// debugger; say it here so the developer knows why nothing answers.
// True when the port is taken.
bool WarnIfPortTaken(std::uint16_t port) {
  const int probe = socket(AF_INET, SOCK_STREAM, 0);
  if (probe < 0) return false;
  bool taken = false;
  const int reuse = 1;
  setsockopt(probe, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (bind(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 && errno == EADDRINUSE) {
    EngineLog::Warning("CLR debugger agent: 127.0.0.1:" + std::to_string(port) +
                       " is in use; remote debugging is off");
    taken = true;
  }
  close(probe);
  return taken;
}

std::uint16_t& AgentPort() {
  static std::uint16_t port = 0;
  return port;
}

// Mono's debugger agent opens its sockets without close-on-exec, so a child process would
// inherit them and keep the port bound (and a debugger's connection open) after this process
// ends. Marks every IPv4 socket of this process on the agent's port close-on-exec.
void KeepAgentSocketsFromChildren() {
  const std::uint16_t port = AgentPort();
  DIR* fds = port != 0 ? opendir("/proc/self/fd") : nullptr;
  if (fds == nullptr) return;
  const int own = dirfd(fds);
  while (const dirent* entry = readdir(fds)) {
    char* end = nullptr;
    const long fd = std::strtol(entry->d_name, &end, 10);
    if (end == entry->d_name || *end != '\0' || fd == own) continue;
    struct stat st {};
    sockaddr_in address{};
    socklen_t length = sizeof address;
    if (fstat(static_cast<int>(fd), &st) != 0 || !S_ISSOCK(st.st_mode)) continue;
    if (getsockname(static_cast<int>(fd), reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
        address.sin_family != AF_INET || ntohs(address.sin_port) != port)
      continue;
    const int flags = fcntl(static_cast<int>(fd), F_GETFD);
    if (flags >= 0) fcntl(static_cast<int>(fd), F_SETFD, flags | FD_CLOEXEC);
  }
  closedir(fds);
}

}  // namespace

const char* ClrExecutionName(ClrExecution execution) {
  return execution == ClrExecution::Interpreter ? "interpreter" : "JIT";
}

void ClrRuntime::Configure(const ClrRuntimeOptions& options) {
  if (State().started || State().startFailed) {
    throw ClrError(
        "CLR runtime options are fixed once the runtime has started; give them before the first domain is "
        "created");
  }
  if (options.debuggerAgent && options.debuggerPort == 0) throw ClrError("CLR debugger agent needs a port");
  State().options = options;
}

const ClrRuntimeOptions& ClrRuntime::Options() { return State().options; }

bool ClrRuntime::IsStarted() { return State().started; }

bool ClrRuntime::KeepsSymbols() {
  return State().started && (State().options.symbols || State().options.debuggerAgent);
}

void ClrRuntime::Start() {
  RuntimeState& state = State();
  if (state.started) return;
  if (state.startFailed) throw ClrError("CLR runtime failed to start earlier in this process");
  state.startFailed = true;  // Mono's start-up switches cannot be given twice
  const ClrRuntimeOptions& options = state.options;

  // Mono's default (hybrid) suspend mode aborts the embedding thread as soon as it formats
  // an exception ("Cannot transition thread ... from STATE_BLOCKING with DO_BLOCKING");
  // the choice is read once, at start.
  const char* suspend = std::getenv("MONO_THREADS_SUSPEND");
  if (suspend == nullptr || std::strcmp(suspend, "preemptive") != 0)
    setenv("MONO_THREADS_SUSPEND", "preemptive", 1);
  // Faults that are not Mono's own (a crash in native code) go on to the handlers that
  // were there before, such as a sanitizer's.
  mono_set_signal_chaining(1);
  bool agentPortTaken = false;
  if (options.debuggerAgent) {
    agentPortTaken = WarnIfPortTaken(options.debuggerPort);
    std::string agent =
        "--debugger-agent=transport=dt_socket,address=127.0.0.1:" + std::to_string(options.debuggerPort) +
        ",server=y,suspend=n";
    char* argv[] = {agent.data()};
    mono_jit_parse_options(1, argv);
  }
  if (options.symbols || options.debuggerAgent) mono_debug_init(MONO_DEBUG_FORMAT_MONO);
  if (options.execution == ClrExecution::Interpreter) mono_jit_set_aot_mode(kInterpreterOnly);
  mono_config_parse(nullptr);
  if (mono_jit_init_version("Quarle", "v4.0.30319") == nullptr) throw ClrError("CLR runtime failed to start");

  if (options.debuggerAgent) {
    // The listening socket exists once the runtime has started; a debugger's connection comes
    // later, and is marked before every fork (spawns without fork run no such handler).
    AgentPort() = options.debuggerPort;
    KeepAgentSocketsFromChildren();
    pthread_atfork(&KeepAgentSocketsFromChildren, nullptr, nullptr);
  }

  state.started = true;
  state.startFailed = false;
  for (const auto& [name, function] : state.pendingInternalCalls)
    mono_add_internal_call(name.c_str(), function);
  state.pendingInternalCalls.clear();

  std::string line = std::string("CLR runtime started: ") + ClrExecutionName(options.execution);
  if (options.symbols || options.debuggerAgent) line += ", symbols";
  // With its port taken the agent listens nowhere: the line must not say it does.
  if (options.debuggerAgent)
    line += (agentPortTaken ? ", no debugger agent (127.0.0.1:" : ", debugger agent on 127.0.0.1:") +
            std::to_string(options.debuggerPort) + (agentPortTaken ? " is in use)" : "");
  EngineLog::Info(line);
}

void ClrRuntime::AddInternalCall(std::string_view name, const void* function) {
  std::string copy(name);
  State().internalCallNames.insert(copy);
  if (State().started) {
    mono_add_internal_call(copy.c_str(), function);  // Mono copies the name
  } else {
    State().pendingInternalCalls.emplace_back(std::move(copy), function);
  }
}

std::vector<std::string> ClrRuntime::InternalCallNames() {
  const std::set<std::string>& names = State().internalCallNames;
  return {names.begin(), names.end()};
}

void ClrRuntime::CollectGarbage() {
  if (State().started) mono_gc_collect(mono_gc_max_generation());
}

void ClrRuntime::EnterDomain(MonoDomain* domain) {
  if (mono_domain_get() != domain) mono_domain_set(domain, 0);
}

}  // namespace quarle::engine
