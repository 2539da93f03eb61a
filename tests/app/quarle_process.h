#pragma once
// Runs the built `quarle` executable as a child process and keeps what it printed.

#include <filesystem>
#include <string>

namespace quarle::testing {

struct QuarleResult {
  int status = -1;     // the exit status
  std::string output;  // stdout and stderr, interleaved
  int Count(const std::string& fragment) const;
};

// `args` as a shell would split them; `cwd` empty: the test's working directory.
QuarleResult RunQuarle(const std::string& args, const std::filesystem::path& cwd = {});
// Any command line, through the shell (a script of samples/ that runs `quarle`).
QuarleResult RunCommand(const std::string& command);

}  // namespace quarle::testing
