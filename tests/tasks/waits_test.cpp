// The ready-made waits: time, conditions, custom wait conditions, resumers and the engine's
// asynchronous operations.

#include <stdexcept>

#include "engine/core/async_operation.h"
#include "engine/core/time.h"
#include "tests/tasks/task_test_support.h"

namespace quarle::testing {
namespace {

using WaitTest = TaskTest;

CTask<> Seconds(float seconds, int* doneFrame) {
  co_await RoutineBase::WaitForSeconds(seconds);
  *doneFrame = engine::Time::frameCount();
}

TEST_F(WaitTest, WaitForSecondsOfZeroOrLessCompletesWithoutSuspending) {
  for (float seconds : {0.0f, -1.0f, -0.01f}) {
    int doneFrame = -1;
    CTaskHandle handle = Manager().Run(Seconds(seconds, &doneFrame));
    EXPECT_TRUE(handle.IsDead()) << seconds;
    EXPECT_EQ(doneFrame, 0) << seconds;
  }
}

TEST_F(WaitTest, WaitForSecondsTakesItsEndTimeAtItsFirstRunAndEndsInTheFrameThatReachesIt) {
  struct Case {
    float timeScale;
    int framesAfterRun;  // -1: not within the frames stepped
  };
  // Frames of 0.25 s keep game time exact, so it meets the end time exactly. Run between
  // frames, the wait is first tested two frames later: 0.5 s later at full speed, the end
  // time itself, so it ends there (a test of "at or below" would end a frame later); at half
  // speed it reaches it in the fourth frame; with time stopped, never.
  for (const Case& c : {Case{1.0f, 2}, Case{0.5f, 4}, Case{0.0f, -1}}) {
    SCOPED_TRACE("time scale " + std::to_string(c.timeScale));
    // Created three frames (0.75 s) before it first runs: an end time taken at creation
    // would already have passed when it runs.
    CTask<> wait = RoutineBase::WaitForSeconds(0.5f);
    for (int i = 0; i < 3; ++i) Frame(0.25f);
    engine::Time::SetTimeScale(c.timeScale);
    const int start = engine::Time::frameCount();
    int doneFrame = -1;
    CTaskHandle handle = CTaskExtension::Run(wait, [&] { doneFrame = engine::Time::frameCount(); });
    for (int i = 0; i < 12 && doneFrame < 0; ++i) Frame(0.25f);
    EXPECT_EQ(doneFrame < 0 ? -1 : doneFrame - start, c.framesAfterRun);
    handle.Stop();
    engine::Time::SetTimeScale(1.0f);
  }
}

CTask<> Until(std::function<bool()> condition, int* doneFrame) {
  co_await RoutineBase::WaitUntil(std::move(condition));
  *doneFrame = engine::Time::frameCount();
}

TEST_F(WaitTest, WaitUntilTestsItsConditionAtOnceAndThenOncePerFrame) {
  int calls = 0;
  int doneFrame = -1;
  CTaskHandle handle = CTaskExtension::Run(Until([&] { return ++calls > 0; }, &doneFrame));
  EXPECT_TRUE(handle.IsDead()) << "an already true condition suspended";
  EXPECT_EQ(calls, 1);

  calls = 0;
  doneFrame = -1;
  CTaskExtension::Run(Until([&] { return ++calls == 4; }, &doneFrame));
  ASSERT_TRUE(StepUntil([&] { return doneFrame >= 0; }, 10));
  EXPECT_EQ(calls, 4);
  EXPECT_EQ(doneFrame, 4) << "tested at the await, then in frames 2, 3 and 4";
}

class CountDown final : public CustomYieldInstruction {
 public:
  explicit CountDown(int tests) : remaining(tests) {}
  bool keepWaiting() override { return --remaining > 0; }
  int remaining;
};

CTask<> AwaitInstructions(CountDown* countDown, Trace* trace) {
  co_await WaitForUpdate{};
  trace->push_back("update at frame " + std::to_string(engine::Time::frameCount()));
  co_await *countDown;
  trace->push_back("count down at frame " + std::to_string(engine::Time::frameCount()));
  co_await RoutineBase::WaitForCustomYieldInstruction(*countDown);
  trace->push_back("passed at frame " + std::to_string(engine::Time::frameCount()));
}

TEST_F(WaitTest, ACustomWaitConditionIsTestedAtTheAwaitAndThenOncePerFrame) {
  CountDown countDown(3);
  Trace trace;
  CTaskHandle handle = CTaskExtension::Run(AwaitInstructions(&countDown, &trace));
  ASSERT_TRUE(StepUntil([&] { return handle.IsDead(); }, 10));
  EXPECT_EQ(trace, Trace({"update at frame 0", "count down at frame 3", "passed at frame 3"}));
}

CTask<> AwaitResumers(IResumer<>& plain, IResumer<std::string>& valued, Trace* trace) {
  co_await RoutineBase::WaitForResumer(plain);
  trace->push_back(co_await RoutineBase::WaitForResumer(valued));
}

TEST_F(WaitTest, WaitForResumerEndsWhenItsResumerIsResumedAndGivesTheValue) {
  auto plain = RoutineBase::GetResumer();
  auto valued = RoutineBase::GetResumer<std::string>();
  Trace trace;
  valued->Resume("early");
  CTaskHandle handle = CTaskExtension::Run(AwaitResumers(*plain, *valued, &trace));
  EXPECT_FALSE(handle.IsDead());
  plain->Resume();
  EXPECT_EQ(trace, Trace({"early"}));
  EXPECT_TRUE(handle.IsDead());
  RoutineBase::ReleaseResumer(plain);
  RoutineBase::ReleaseResumer(valued);
}

class TestOperation final : public engine::AsyncOperation {
 public:
  void Finish() { Complete(); }
};

CTask<> AwaitOperation(engine::AsyncOperation* operation, bool direct, Trace* trace) {
  if (direct) {
    co_await *operation;
  } else {
    co_await RoutineBase::WaitForAsyncOperation(*operation);
  }
  trace->push_back("resumed");
}

TEST_F(WaitTest, AnOperationThatIsAlreadyDoneCompletesTheWaitAtOnceWithoutAResumer) {
  TestOperation operation;
  operation.Finish();
  const int resumers = RoutineBase::resumerPool.liveCount;
  Trace trace;
  EXPECT_TRUE(CTaskExtension::Run(AwaitOperation(&operation, false, &trace)).IsDead());
  EXPECT_EQ(trace, Trace({"resumed"}));
  EXPECT_EQ(RoutineBase::resumerPool.liveCount, resumers);
}

TEST_F(WaitTest, AWaitOnAPendingOperationResumesInsideItsCompletionAndGivesItsResumerBack) {
  for (bool direct : {false, true}) {
    TestOperation operation;
    const int resumers = RoutineBase::resumerPool.liveCount;
    Trace trace;
    CTaskHandle handle = CTaskExtension::Run(AwaitOperation(&operation, direct, &trace));
    EXPECT_EQ(RoutineBase::resumerPool.liveCount, resumers + 1);
    operation.Finish();
    EXPECT_EQ(trace, Trace({"resumed"})) << (direct ? "co_await of the operation" : "WaitForAsyncOperation");
    EXPECT_TRUE(handle.IsDead());
    EXPECT_EQ(RoutineBase::resumerPool.liveCount, resumers);
  }
}

TEST_F(WaitTest, AnOperationThatCompletesAfterItsWaiterWasStoppedFindsNobody) {
  Trace trace;
  const int resumers = RoutineBase::resumerPool.liveCount;
  {
    TestOperation operation;
    CTaskHandle handle = CTaskExtension::Run(AwaitOperation(&operation, false, &trace));
    handle.Stop();
    operation.Finish();
  }
  EXPECT_TRUE(trace.empty());
  // The resumer stayed with the operation instead of going back to the pool.
  EXPECT_EQ(RoutineBase::resumerPool.liveCount, resumers + 1);
  RoutineBase::resumerPool.liveCount = resumers;
}

TEST_F(WaitTest, WaitForNextFrameOutsideAnyTaskIsRefused) {
  EXPECT_THROW(RoutineBase::WaitForNextFrame(), std::logic_error);
}

}  // namespace
}  // namespace quarle::testing
