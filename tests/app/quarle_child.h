#pragma once
// The built `quarle` running as a child process while the test watches what it prints: wait
// for a line, then let it go on or kill it, as a user or the system would.
//
//   QuarleChild play({"play", "--game", game, "--data", data});
//   ASSERT_TRUE(play.WaitFor("热更完成", 20s)) << play.Output();
//   play.Kill();

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace quarle::testing {

struct ChildLimits {
  // RLIMIT_FSIZE: no file the child writes grows past this many bytes (SIGXFSZ is ignored,
  // so a write past it fails with EFBIG, as on a full disk). Its output goes through a pipe,
  // which the limit does not touch.
  std::optional<std::uint64_t> fileSize;
};

class QuarleChild {
 public:
  // `cwd` empty: the test's working directory.
  explicit QuarleChild(const std::vector<std::string>& args, ChildLimits limits = {},
                       const std::filesystem::path& cwd = {});
  // Kills the child if it still runs.
  ~QuarleChild();
  QuarleChild(const QuarleChild&) = delete;
  QuarleChild& operator=(const QuarleChild&) = delete;

  // True once the output holds `fragment`; false after `budget`, or when the child ended
  // without printing it.
  bool WaitFor(const std::string& fragment, std::chrono::milliseconds budget);
  // SIGKILL, then waits for the child.
  void Kill();
  // Waits for the child to end by itself; its exit status, or -1 when it was killed by a
  // signal or `budget` passed (it is then killed).
  int Wait(std::chrono::milliseconds budget);
  std::string Output() const;
  // Sends `signal` (SIGTERM: a --watch run ends as its time would end).
  void Signal(int signal);
  // The running child's process id, or -1.
  pid_t Pid() const { return pid_; }

 private:
  bool Ended();

  pid_t pid_ = -1;
  int status_ = -1;
  int out_ = -1;
  std::thread reader_;
  mutable std::mutex mutex_;
  std::string output_;
};

}  // namespace quarle::testing
