#pragma once
// Mono runs one execution engine per process, so a benchmark of both engines starts itself
// once more for the JIT (with --clr-execution=jit) and then measures the interpreter.

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "engine/clr/clr_runtime.h"

namespace quarle::bench {

inline constexpr const char* kExecutionFlag = "--clr-execution=";

// The engine this process measures. Without the flag, runs the JIT child first and answers
// the interpreter (nothing when the child failed). `rest` gets argv without the flag.
inline std::optional<engine::ClrExecution> SelectExecution(int argc, char** argv, std::vector<char*>& rest) {
  std::optional<engine::ClrExecution> execution;
  rest = {argv[0]};
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], kExecutionFlag, std::strlen(kExecutionFlag)) == 0) {
      execution = std::strcmp(argv[i] + std::strlen(kExecutionFlag), "jit") == 0
                      ? engine::ClrExecution::Jit
                      : engine::ClrExecution::Interpreter;
    } else {
      rest.push_back(argv[i]);
    }
  }
  if (execution) return execution;
  std::string flag = std::string(kExecutionFlag) + "jit";
  std::vector<char*> args{argv[0], flag.data()};
  for (int i = 1; i < argc; ++i) args.push_back(argv[i]);
  args.push_back(nullptr);
  pid_t child = 0;
  if (posix_spawn(&child, "/proc/self/exe", nullptr, nullptr, args.data(), environ) != 0) return std::nullopt;
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return engine::ClrExecution::Interpreter;
}

}  // namespace quarle::bench
