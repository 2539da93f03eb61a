// `async CTask` methods of the hot-fix code on the native task tree: they await native tasks
// and waits, native code awaits them, and an error inside one ends its whole tree.

#include <memory>

#include "hotfix/hot_fix_tasks.h"
#include "shell/mgr.h"
#include "tasks/tasks.h"
#include "tests/hotfix/hot_fix_test_support.h"

namespace quarle::testing {
namespace {

using engine::ClrValue;
using engine::GameObject;

const char* kCases = "HotFix_Quarle.AsyncCases";

// Record of one root task, filled by its stop callback. Counting the stops instead of setting a
// flag lets a test notice a second call, and an empty error means the root ended without an
// exception.
struct RootWatch {
  int stops = 0;
  std::string error;
  CTaskHandle handle;
  bool ended() const { return stops > 0; }
};

// A native task that awaits a hot-fix task made inside its own step (so it is a child).
CTask<void> AwaitHotFix(std::string method, std::string argument, std::shared_ptr<bool> resumed) {
  const ClrValue task = Mgr::ILR->Invoke(kCases, method, {{ClrValue(argument)}});
  // An error in the awaited task ends this one at the co_await, so the flag below stays false.
  co_await HotFixTasks::TaskOf(task.AsObject());
  *resumed = true;
}

// The parameters are taken by value because a coroutine keeps them in its frame. A reference to a
// caller's temporary string would dangle once the body resumes in a later frame.
CTask<void> AwaitResult(std::string method, std::shared_ptr<std::string> result) {
  const ClrValue task = Mgr::ILR->Invoke(kCases, method);
  const ClrValue value = co_await HotFixTasks::ValueTaskOf(task.AsObject());
  *result = value.AsObject().ToString();
}

class AsyncCTask : public HotFixTest, public ::testing::WithParamInterface<engine::ClrExecution> {
 protected:
  void SetUp() override {
    HotFixTest::SetUp();
    HostSetup setup;
    setup.execution = GetParam();
    if (!Prepare(setup)) GTEST_SKIP() << "the runtime already runs with other options";
    ASSERT_EQ(Initialize(), "");
    // This runs its own root task and steps frames, so it needs the managers from the base SetUp.
    // LoadScreen later puts its screen under the UIMain node made here.
    CreateUIRoot();
  }

  // The record is made before Run because a root may finish inside Run and call back at once. The
  // callback holds its own shared pointer, so a later Watch that replaces the member cannot
  // redirect or free the record it writes to.
  void Watch(CTask<void> task) {
    watch = std::make_shared<RootWatch>();
    auto w = watch;
    watch->handle = Mgr::Task->Run(std::move(task), [w](std::exception_ptr e) {
      ++w->stops;
      if (e) w->error = ErrorOf(e);
    });
  }

  // Call creates the managed task, TaskOf turns it into a native one, and Watch runs that as a
  // root.
  void RunHotFix(const std::string& method, std::vector<ClrValue> args = {}) {
    Watch(HotFixTasks::TaskOf(Call(kCases, method, std::move(args)).AsObject()));
  }

  std::string Trace() { return Text(kCases, "Trace"); }

  std::shared_ptr<RootWatch> watch;
};

TEST_P(AsyncCTask, AwaitsANativeTaskAndNativeWaitsFrameByFrame) {
  RunHotFix("LoadScreen");
  EXPECT_EQ(Trace(), "start;") << "the body runs inside Run up to its first await";
  ASSERT_TRUE(StepUntil([&] { return Trace().find("screen") != std::string::npos; }, 10));
  EXPECT_EQ(Trace(), "start;screen LoginUI(Clone) under UIMain;");
  EXPECT_NE(GameObject::Find("UICanvas/UIRoot(Clone)/UIMain/LoginUI(Clone)"), nullptr);
  // Taken in the frame where the screen appeared, as the start for measuring the wait that
  // follows.
  const float screenAt = player->time();

  ASSERT_TRUE(StepUntil([&] { return Trace().ends_with("waited;"); }, 60));
  // The wait is 0.5 s. The lower bound gives 0.0001 s for float rounding, and the upper one allows
  // less than two frames of 1/60 s more, so the wait must end before about 0.533 s.
  EXPECT_GE(player->time() - screenAt, 0.5f - 1e-4f);
  EXPECT_LT(player->time() - screenAt, 0.5f + 2 * kFrame);
  ASSERT_TRUE(StepUntil([&] { return Trace().ends_with("sum 5;"); }, 3));

  // The condition is tested once per frame until it holds.
  for (int frame = 0; frame < 5; ++frame) Frame();
  // Five frames with the condition still false must leave the root alive; Open then makes it hold,
  // and the root has two frames to end.
  EXPECT_FALSE(watch->ended());
  EXPECT_FALSE(watch->handle.IsDead());
  Call(kCases, "Open");
  ASSERT_TRUE(StepUntil([&] { return watch->ended(); }, 2));
  EXPECT_TRUE(Trace().ends_with("sum 5;opened;"));
  EXPECT_EQ(watch->error, "");
  EXPECT_EQ(watch->stops, 1);
  EXPECT_TRUE(watch->handle.IsDead());
}

TEST_P(AsyncCTask, AnErrorDeepInsideEndsTheWholeTreeAndReachesOnlyTheRootsStopCallback) {
  // Counted before the tree is made, so a task that is not given back shows as a higher count at
  // the end.
  const int liveBefore = RoutineBase::pool.liveCount;
  RunHotFix("FailLater", {ClrValue("boom")});
  ASSERT_TRUE(StepUntil([&] { return watch->ended(); }, 10));
  EXPECT_EQ(watch->error, "System.InvalidOperationException: boom");
  EXPECT_EQ(Trace(), "outer;inner throws;") << "no awaiting body is resumed";
  EXPECT_TRUE(watch->handle.IsDead());
  // The manager's sweep and the end of the frame give every task of the tree back.
  Frame();
  EXPECT_EQ(RoutineBase::pool.liveCount, liveBefore);
  // Further frames would reveal a second call of the stop callback.
  for (int frame = 0; frame < 3; ++frame) Frame();
  EXPECT_EQ(watch->stops, 1);
}

// The failing managed task is a child of a native one here, so the error has to cross from managed
// to native code and still arrive with its type name and message.
TEST_P(AsyncCTask, NativeCodeAwaitsAHotFixTaskAndItsErrorEndsTheNativeTree) {
  auto resumed = std::make_shared<bool>(false);
  Watch(AwaitHotFix("FailLater", "deep", resumed));
  ASSERT_TRUE(StepUntil([&] { return watch->ended(); }, 10));
  EXPECT_EQ(watch->error, "System.InvalidOperationException: deep");
  EXPECT_FALSE(*resumed);
}

TEST_P(AsyncCTask, WaitForAllGivesTheResultsInTheOrderGiven) {
  auto result = std::make_shared<std::string>();
  Watch(AwaitResult("Gather", result));
  ASSERT_TRUE(StepUntil([&] { return watch->ended(); }, 10));
  EXPECT_EQ(watch->error, "");
  // Completion order would give "a,b,c", so this text can come only from the order in which the
  // tasks were passed.
  EXPECT_EQ(*result, "c,a,b") << "the tasks finish in the order a, b, c";
}

// "Watched" gives whether the root is over and how often its completion ran. A finished root reads
// True/1, while the stopped one in the next test reads True/0.
TEST_P(AsyncCTask, RunFromHotFixCodeGivesHandlesAndTheCompletionCallback) {
  EXPECT_EQ(Text(kCases, "RunAndWatch"), "False/True") << "a root that finished within Run has a dead handle";
  ASSERT_TRUE(StepUntil([&] { return Text(kCases, "Watched") == "True/1"; }, 5));
  EXPECT_EQ(Trace(), "frames 2;");
  Call(kCases, "StopHandle");  // on a dead handle: nothing happens
  EXPECT_EQ(Text(kCases, "Watched"), "True/1");
}

TEST_P(AsyncCTask, AStoppedRootNeverRunsOnAndNeverCompletes) {
  EXPECT_EQ(Text(kCases, "RunAndWatch"), "False/True");
  Call(kCases, "StopHandle");
  EXPECT_EQ(Text(kCases, "Watched"), "True/0");
  // The unstopped root of the test above finishes within five frames, so the same number is enough
  // here to show that a stopped one does not go on.
  for (int frame = 0; frame < 5; ++frame) Frame();
  EXPECT_EQ(Trace(), "");
  EXPECT_EQ(Text(kCases, "Watched"), "True/0");
}

TEST_P(AsyncCTask, ARootRunFromHotFixCodeLogsItsErrorThroughTheDefaultStopCallback) {
  Call(kCases, "RunFailing", {ClrValue("logged")});
  ASSERT_TRUE(StepUntil([&] { return log.Contains("InvalidOperationException: logged"); }, 10));
  // One entry means the error is reported once for the root, not again by the tasks around it.
  EXPECT_EQ(log.Count("InvalidOperationException: logged"), 1);
}

TEST_P(AsyncCTask, FrameworkErrorsReachHotFixCodeAsExceptions) {
  // The call comes straight from the test between two frames, so no task is being stepped and the
  // wait has nothing to attach to.
  EXPECT_EQ(Text(kCases, "WaitOutsideTask"),
            "WaitForNextFrame must be called from a task body: no task is being stepped");
  // A managed exception raised below an internal call keeps its type.
  EXPECT_EQ(Text(kCases, "RunWithFailingCompletion"), "caught completion failed");
}

// Mgr.Task.Run hands the hot-fix code's own stop callback the error that ended a root's tree,
// or null for a root that finished or was stopped (StopAll); nothing is logged for them.
TEST_P(AsyncCTask, RootsOfTheTaskManagerReportTheirEndToTheGamesStopCallback) {
  Call(kCases, "RunWithStops", {ClrValue("own")});
  for (int frame = 0; frame < 5; ++frame) Frame();
  EXPECT_EQ(Text(kCases, "Stops"), "finished;InvalidOperationException own;");
  Call(kCases, "StopAllRoots");
  EXPECT_EQ(Text(kCases, "Stops"), "finished;InvalidOperationException own;stopped;");
  EXPECT_FALSE(log.Contains("own"));

  // A manager of its own on a scene object steps its roots with the frames and stops them
  // when the object goes.
  Call(kCases, "RunOnAScreen");
  for (int frame = 0; frame < 5; ++frame) Frame();
  EXPECT_EQ(Text(kCases, "Stops"), "screen finished;");
  Call(kCases, "CloseTheScreen");
  Frame();
  EXPECT_EQ(Text(kCases, "Stops"), "screen finished;screen stopped;");
}

TEST_P(AsyncCTask, TheTaskObjectsOwnMembersActOnTheNativeTask) {
  Call(kCases, "OwnMembers");
  EXPECT_EQ(Trace(), "started False;stepped True;same frame;handle dead False True;")
      << "Start runs the child up to its first wait; Step completes the marker at once";
  ASSERT_TRUE(StepUntil([&] { return Text(kCases, "MadeHandle") == "True"; }, 5));
  Call(kCases, "ReportPools");
  EXPECT_EQ(log.Count("stateMachinePool = "), 1);
  EXPECT_EQ(log.Count("resumerPool = "), 1);
  EXPECT_TRUE(log.Contains("pool = " + std::to_string(RoutineBase::pool.liveCount) + "/0"))
      << "the pools were cleared: nothing idle";
}

// Code that is not a task body (an `async void` or `async Task` method, a continuation given
// by hand) may await a task only when the task runs under a manager: awaiting one that has
// none is refused with the task library's error, which is also logged with the caller's
// stack, since the compiler's builders of those methods keep it to themselves. A
// continuation that is accepted runs. An `async void` error is logged; the process goes on.
TEST_P(AsyncCTask, AwaitsFromOutsideAnyTaskAreRefusedAloudOrRun) {
  const char* kOutside = "HotFix_Quarle.OutsideTaskCases";
  const std::string kNoManager = "Routine is not associated with a manager!";
  const struct {
    const char* method;
    std::string returned;  // what the call answers ("" for a void method)
    std::string trace;     // the trace once a few frames have run
    std::string logged;    // an error line that names the caller ("" for none)
  } cases[] = {
      {"AwaitScreenFromAsyncVoid", "", "void;", kNoManager},
      {"AwaitHotFixTaskFromAsyncTask", "", "task;", kNoManager},
      {"ContinuationOnATaskWithoutManager", kNoManager, "", kNoManager},
      {"FailInAsyncVoid", "", "fails;", "thrown from async void"},
      {"YieldManyTimes", "", "yielded;", ""},
      {"AwaitARunningRoot", "", "root awaited;", ""},
      {"ContinuationOnARoot", "accepted", "root continued;", ""},
      {"ContinuationOnAFinishedRoot", "accepted", "finished continued;", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.method);
    Call(kOutside, "Reset");
    log.Clear();
    const ClrValue returned = Call(kOutside, c.method);
    EXPECT_EQ(returned.IsNull() ? "" : returned.AsString(), c.returned);
    for (int frame = 0; frame < 6; ++frame) Frame();
    EXPECT_EQ(Text(kOutside, "Trace"), c.trace);
    EXPECT_EQ(log.Lines(engine::LogType::Error).empty(), c.logged.empty());
    if (!c.logged.empty()) {
      EXPECT_TRUE(log.Contains(c.logged));
      EXPECT_TRUE(log.Contains("OutsideTaskCases")) << "the log names the caller";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, AsyncCTask,
                         ::testing::Values(engine::ClrExecution::Interpreter, engine::ClrExecution::Jit),
                         [](const auto& info) { return std::string(engine::ClrExecutionName(info.param)); });

}  // namespace
}  // namespace quarle::testing
