#pragma once
// Child processes for the benchmarks that measure a command against another command: run one
// to its end, or start one with its standard error on a pipe and read it line by line until a
// line shows up. Every child is ended by its own process id, never by name.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace quarle::bench {

namespace detail {

inline std::vector<char*> Argv(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  return argv;
}

}  // namespace detail

// Runs `args` (looked up on PATH) to its end, standard output to `stdoutFile` when given and
// to /dev/null otherwise, standard error kept. Returns the exit status, -1 when it could not
// start or did not exit normally.
inline int RunProcess(const std::vector<std::string>& args, const std::filesystem::path& stdoutFile = {}) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  const std::string out = stdoutFile.empty() ? std::string("/dev/null") : stdoutFile.string();
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::vector<char*> argv = detail::Argv(args);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// A child whose standard output and standard error (where the engine log writes) are read
// here, line by line: from a pipe, or from a file they are written to when the child goes on
// writing long after the lines that matter (a server's request log would fill a pipe nobody
// reads). The destructor ends it (SIGKILL to its pid) when it still runs.
class ChildProcess {
 public:
  ChildProcess() = default;
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  ~ChildProcess() { Kill(); }

  // False when it could not start. With `outputFile`, the output goes there instead of a pipe.
  bool Start(const std::vector<std::string>& args, const std::filesystem::path& outputFile = {}) {
    int fds[2];
    if (!outputFile.empty()) {
      fds[1] = open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
      fds[0] = open(outputFile.c_str(), O_RDONLY | O_CLOEXEC);
      if (fds[0] < 0 || fds[1] < 0) return false;
      tail_ = true;
    } else if (pipe2(fds, O_CLOEXEC) != 0) {
      return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    std::vector<char*> argv = detail::Argv(args);
    const int spawned = posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (spawned != 0) {
      close(fds[0]);
      pid_ = -1;
      return false;
    }
    fd_ = fds[0];
    return true;
  }

  // Reads lines until `found` holds for one (true), the child closes its standard error or
  // `timeout` passes (false). Every line read is passed to `found`.
  bool ReadUntil(const std::function<bool(const std::string&)>& found, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
      for (std::size_t end; (end = buffer_.find('\n')) != std::string::npos;) {
        const std::string line = buffer_.substr(0, end);
        buffer_.erase(0, end + 1);
        if (found(line)) return true;
      }
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (fd_ < 0 || left.count() <= 0) return false;
      pollfd poller{fd_, POLLIN, 0};
      if (poll(&poller, 1, static_cast<int>(left.count())) <= 0) continue;
      char chunk[4096];
      const ssize_t n = read(fd_, chunk, sizeof chunk);
      if (n == 0 && tail_) {
        // The end of what the child wrote so far: it may write more.
        usleep(1000);
        continue;
      }
      if (n <= 0) {
        close(fd_);
        fd_ = -1;
        continue;
      }
      buffer_.append(chunk, static_cast<std::size_t>(n));
    }
  }

  // Ends the child (SIGKILL to its own pid) and reaps it; nothing when it was reaped already.
  void Kill() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
      pid_ = -1;
    }
    if (fd_ >= 0) {
      close(fd_);
      fd_ = -1;
    }
  }

  pid_t Pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  int fd_ = -1;
  bool tail_ = false;
  std::string buffer_;
};

}  // namespace quarle::bench
