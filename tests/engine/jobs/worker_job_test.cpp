// The player's worker jobs: a digest and an atomic write run on a bundle worker and complete
// at a later frame's pump, never in the frame they started in; a failure on the worker is
// raised on the main thread with the synchronous call's message; the bytes a job reads live
// until it is done, whoever lets go of them; and a process that exits with writes in flight
// leaves every file whole or absent.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/bundle/bundle_worker.h"
#include "engine/core/frame_pump.h"
#include "engine/core/player.h"
#include "engine/crypto/md5.h"
#include "engine/io/file_io.h"
#include "engine/jobs/atomic_write_job.h"
#include "engine/jobs/md5_file_job.h"
#include "engine/jobs/md5_job.h"
#include "tests/support/test_support.h"
#include "tests/support/worker_gate.h"

namespace quarle::engine::testing {
namespace {

namespace fs = std::filesystem;
using quarle::testing::ReadFile;
using quarle::testing::TempDir;
using quarle::testing::WorkerGate;

WorkerJob::Bytes BytesOf(const std::string& text) {
  return std::make_shared<const std::vector<std::uint8_t>>(text.begin(), text.end());
}

std::vector<std::string> FilesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Starts the job it is given from a frame-pump step that runs before the bundle workers'
// step, and lets the job's work end before that step runs: without the frame rule the job
// would complete in the very frame it started in.
class EarlyStep {
 public:
  explicit EarlyStep(std::function<void()> start) {
    Start() = std::move(start);
    FramePump::Unregister(&BundleWorker::Pump);
    FramePump::Register(&EarlyStep::Run);
    FramePump::Register(&BundleWorker::Pump);
  }
  ~EarlyStep() { FramePump::Unregister(&EarlyStep::Run); }

 private:
  static std::function<void()>& Start() {
    static std::function<void()> start;
    return start;
  }
  static void Run() {
    if (!Start()) return;
    std::exchange(Start(), nullptr)();
    BundleWorker::WaitIdle();
  }
};

TEST(WorkerJobTest, AJobCompletesAtTheNextFramesPumpNeverInTheFrameItStarted) {
  const std::string text(3 << 20, 'q');
  const std::string expected = Md5::ToHex(Md5::Of(std::string_view(text)));
  for (const bool fromAPumpStep : {false, true}) {
    SCOPED_TRACE(fromAPumpStep ? "started inside an earlier pump step" : "started between frames");
    Player player{PlayerOptions{}};
    player.Step(0.1f);
    std::shared_ptr<Md5Job> job;
    int started = -1;
    const auto start = [&] {
      job = Md5Job::Start(BytesOf(text));
      started = player.frameCount();
    };
    std::unique_ptr<EarlyStep> early;
    if (fromAPumpStep)
      early = std::make_unique<EarlyStep>(start);
    else
      start();
    // Every frame begins with the work done, so only the frame rule holds a job back.
    for (int frame = 0; frame < 10 && !(job && job->isDone()); ++frame) {
      BundleWorker::WaitIdle();
      player.Step(0.1f);
    }
    ASSERT_TRUE(job && job->isDone());
    EXPECT_EQ(player.frameCount(), started + 1);
    EXPECT_FALSE(job->failed());
    EXPECT_EQ(job->hex(), expected);
  }
}

TEST(WorkerJobTest, AFailedWriteRaisesOnTheMainThreadWhatTheSynchronousWriteRaisesAndChangesNothing) {
  const struct {
    const char* name;
    const char* target;  // inside the folder, which holds a file "blocker" and a folder "taken"
  } cases[] = {
      {"a file where a parent folder should be", "blocker/inner.bin"},
      {"a folder under the target's name", "taken"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    dir.Write("blocker", "a file");
    dir.Write("taken/kept.txt", "kept");
    const fs::path target = dir.Path() / c.target;
    std::string synchronous;
    try {
      FileIO::WriteAtomic(target, std::string_view("new bytes"));
    } catch (const std::exception& e) {
      synchronous = e.what();
    }
    ASSERT_FALSE(synchronous.empty());

    Player player{PlayerOptions{}};
    auto job = AtomicWriteJob::Start(target, BytesOf("new bytes"));
    BundleWorker::WaitIdle();
    player.Step(0.1f);
    ASSERT_TRUE(job->isDone());
    EXPECT_TRUE(job->failed());
    EXPECT_EQ(job->path(), target);
    try {
      job->ThrowIfFailed();
      ADD_FAILURE() << "no error raised";
    } catch (const std::exception& e) {
      EXPECT_EQ(std::string(e.what()), synchronous);
    }
    EXPECT_EQ(FilesIn(dir.Path()), (std::vector<std::string>{"blocker", "taken"}))
        << "a temporary file is left";
    EXPECT_EQ(ReadFile(dir.Path() / "blocker"), "a file");
    EXPECT_EQ(FilesIn(dir.Path() / "taken"), std::vector<std::string>{"kept.txt"});
  }
}

TEST(WorkerJobTest, TheBytesAndTheirOwnerLiveUntilTheJobIsDoneThoughEveryoneElseLetGo) {
  TempDir dir;
  // The owner of the bytes, as a web request owns its body.
  struct Owner {
    std::vector<std::uint8_t> body;
  };
  auto owner = std::make_shared<Owner>();
  owner->body.assign(1 << 20, 0x5a);
  const std::weak_ptr<Owner> watch = owner;
  Player player{PlayerOptions{}};
  WorkerGate gate(WorkerGate::Writes());
  AtomicWriteJob::Start(dir.Path() / "stored.bin", WorkerJob::Bytes(owner, &owner->body));
  owner.reset();
  ASSERT_TRUE(gate.WaitHeld(1));
  for (int frame = 0; frame < 5; ++frame) player.Step(0.1f);
  EXPECT_FALSE(watch.expired()) << "the bytes went while the job was held";
  EXPECT_FALSE(fs::exists(dir.Path() / "stored.bin"));

  gate.Open();
  BundleWorker::WaitIdle();
  EXPECT_FALSE(watch.expired()) << "released on the worker";
  player.Step(0.1f);
  EXPECT_TRUE(watch.expired()) << "kept after the job was done";
  EXPECT_EQ(fs::file_size(dir.Path() / "stored.bin"), 1u << 20);
}

// A child process stores 12 files with every write held at the gate; an exit handler opens
// the gate as the process exits. The writes held then finish during the exit (the workers
// are joined), whatever is left queued may or may not start: every file is whole or absent,
// and no temporary file is left.
TEST(WorkerJobTest, AFileDigestReadsTheStoredFileInPiecesOrFailsWhenItCannotBeRead) {
  TempDir dir;
  // Larger than one read piece, and not a multiple of it.
  std::string text(5 << 20, '\0');
  for (std::size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>(i * 31 % 251);
  text.resize(text.size() - 7);
  const fs::path file = dir.Write("a.bin", text);
  Player player{PlayerOptions{}};
  const auto stored = Md5FileJob::Start(file);
  const auto missing = Md5FileJob::Start(dir.Path() / "none.bin");
  for (int frame = 0; frame < 20 && !(stored->isDone() && missing->isDone()); ++frame) {
    BundleWorker::WaitIdle();
    player.Step(0.1f);
  }
  ASSERT_TRUE(stored->isDone() && missing->isDone());
  EXPECT_EQ(stored->hex(), Md5::ToHex(Md5::Of(std::string_view(text))));
  EXPECT_EQ(stored->size(), text.size());
  EXPECT_TRUE(missing->failed());
  EXPECT_THROW(missing->hex(), fs::filesystem_error);
}

TEST(WorkerJobExitTest, ExitWithWritesInFlightLeavesEveryFileWholeOrAbsent) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  constexpr int kFiles = 12;
  const std::string body(256 << 10, 'w');
  // The child runs this test again up to the statement: it takes the folder from the
  // environment instead of making one of its own.
  constexpr const char* kFolderVariable = "QUARLE_JOB_EXIT_DIR";
  std::optional<TempDir> dir;
  if (std::getenv(kFolderVariable) == nullptr) {
    dir.emplace();
    ::setenv(kFolderVariable, dir->Str().c_str(), 1);
  }
  const fs::path folder = std::getenv(kFolderVariable);
  EXPECT_EXIT(
      {
        static WorkerGate* gate = new WorkerGate(WorkerGate::Writes());
        for (int i = 0; i < kFiles; ++i)
          AtomicWriteJob::Start(folder / ("f" + std::to_string(i) + ".bin"), BytesOf(body));
        if (!gate->WaitHeld(1)) std::_Exit(2);
        // After the workers were set up, so it runs before they are stopped and joined.
        std::atexit([] { gate->Open(); });
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
  ::unsetenv(kFolderVariable);
  int whole = 0;
  for (const std::string& name : FilesIn(folder)) {
    EXPECT_EQ(name.find(".tmp"), std::string::npos) << "a temporary file is left: " << name;
    EXPECT_EQ(ReadFile(folder / name), body) << name << " is torn";
    ++whole;
  }
  EXPECT_GE(whole, 1) << "the write held at the exit did not finish";
}

}  // namespace
}  // namespace quarle::engine::testing
