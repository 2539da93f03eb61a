/*
 * Starts quarle with its stdout and stderr on one pipe, which a reader thread drains into output_
 * under mutex_ while the test's thread polls for text or for the end. A positive pid_ means a
 * child that has not been reaped; Ended and Kill reap it and set pid_ to -1, so a later call
 * cannot signal a process that reuses the number. The output is complete only after the reader has
 * been joined.
 */
#include "tests/app/quarle_child.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/test_support.h"

namespace quarle::testing {

using namespace std::chrono_literals;

QuarleChild::QuarleChild(const std::vector<std::string>& args, ChildLimits limits,
                         const std::filesystem::path& cwd) {
  const std::string exe = (BuildDir() / "app" / "quarle").string();
  std::vector<char*> argv{const_cast<char*>(exe.c_str())};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  int pipe[2];
  if (::pipe(pipe) != 0) return;
  pid_ = ::fork();
  if (pid_ == 0) {
    ::dup2(pipe[1], 1);
    ::dup2(pipe[1], 2);
    ::close(pipe[0]);
    ::close(pipe[1]);
    // Status 126 tells a working folder that could not be entered from 127, an executable that
    // could not be started.
    if (!cwd.empty() && ::chdir(cwd.c_str()) != 0) ::_exit(126);
    if (limits.fileSize) {
      ::signal(SIGXFSZ, SIG_IGN);  // kept across exec
      const rlimit limit{*limits.fileSize, *limits.fileSize};
      ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ::execv(exe.c_str(), argv.data());
    ::_exit(127);
  }
  ::close(pipe[1]);
  out_ = pipe[0];
  // The parent has closed its own write end above; otherwise read would not report the end of the
  // output and joining this thread would hang.
  reader_ = std::thread([this] {
    char buffer[4096];
    for (ssize_t n; (n = ::read(out_, buffer, sizeof buffer)) > 0;) {
      std::lock_guard lock(mutex_);
      output_.append(buffer, static_cast<std::size_t>(n));
    }
  });
}

QuarleChild::~QuarleChild() {
  Kill();
  // The order matters: the killed child's end of the pipe closes, the reader finishes, and only
  // then is the descriptor it reads from closed.
  if (reader_.joinable()) reader_.join();
  if (out_ >= 0) ::close(out_);
}

bool QuarleChild::Ended() {
  if (pid_ <= 0) return true;
  int status = 0;
  if (::waitpid(pid_, &status, WNOHANG) != pid_) return false;
  status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  pid_ = -1;
  return true;
}

bool QuarleChild::WaitFor(const std::string& fragment, std::chrono::milliseconds budget) {
  const auto end = std::chrono::steady_clock::now() + budget;
  for (;;) {
    if (Output().find(fragment) != std::string::npos) return true;
    if (Ended()) {
      // What it printed last may still be in the pipe.
      if (reader_.joinable()) reader_.join();
      return Output().find(fragment) != std::string::npos;
    }
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(20ms);
  }
}

void QuarleChild::Kill() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGKILL);
  ::waitpid(pid_, nullptr, 0);
  pid_ = -1;
  status_ = -1;
}

int QuarleChild::Wait(std::chrono::milliseconds budget) {
  const auto end = std::chrono::steady_clock::now() + budget;
  while (!Ended()) {
    if (std::chrono::steady_clock::now() > end) {
      Kill();
      return -1;
    }
    std::this_thread::sleep_for(20ms);
  }
  if (reader_.joinable()) reader_.join();
  return status_;
}

void QuarleChild::Signal(int signal) {
  // The guard matters because kill with a pid of -1 addresses every process the user may signal.
  if (pid_ > 0) ::kill(pid_, signal);
}

std::string QuarleChild::Output() const {
  std::lock_guard lock(mutex_);
  return output_;
}

}  // namespace quarle::testing
