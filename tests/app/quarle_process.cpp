/*
 * Builds a shell command for the quarle executable, runs it to its end through a pipe and returns
 * its merged output with its exit status.
 */
#include "tests/app/quarle_process.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>

#include "tests/support/test_support.h"

namespace quarle::testing {

int QuarleResult::Count(const std::string& fragment) const {
  int n = 0;
  // The search restarts one character after each hit, so overlapping matches count: "aa" in "aaa"
  // gives 2.
  for (auto at = output.find(fragment); at != std::string::npos; at = output.find(fragment, at + 1)) ++n;
  return n;
}

QuarleResult RunQuarle(const std::string& args, const std::filesystem::path& cwd) {
  const std::string exe = (BuildDir() / "app" / "quarle").string();
  std::string command = exe + " " + args;
  if (!cwd.empty()) command = "cd '" + cwd.string() + "' && " + command;
  return RunCommand(command);
}

QuarleResult RunCommand(const std::string& command) {
  const std::string line = command + " 2>&1";
  QuarleResult result;
  FILE* pipe = ::popen(line.c_str(), "r");
  if (pipe == nullptr) return result;
  std::array<char, 4096> buf{};
  while (std::fgets(buf.data(), buf.size(), pipe) != nullptr) result.output += buf.data();
  const int status = ::pclose(pipe);
  // A shell ended by a signal yields -1, the value also kept when popen fails.
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

}  // namespace quarle::testing
