// The routine manager and the frame pump: running roots, the next-frame lists across Update
// and Flush, root slots, StopAll, handles, CTaskExtension, the default stop callback and the
// manager components on player frames.

#include <stdexcept>

#include "engine/core/document.h"
#include "engine/core/time.h"
#include "engine/log/traced_error.h"
#include "shell/mgr.h"
#include "tests/tasks/task_test_support.h"

namespace quarle::testing {
namespace {

using ManagerTest = TaskTest;

CTask<> Finish(Trace* trace) {
  trace->push_back("body");
  co_return;
}

CTask<> Fail(std::string message) {
  throw std::runtime_error(message);
  // Not reached, but it makes this function a coroutine: without it the throw would leave the call
  // to Fail itself, before there is a task to run.
  co_return;
}

CTask<> NextFrames(Trace* trace, int frames) {
  for (int i = 0; i < frames; ++i) {
    co_await RoutineBase::WaitForNextFrame();
    // The frame number is read after the wait, so each entry tells in which frame the body was
    // resumed.
    trace->push_back("frame " + std::to_string(engine::Time::frameCount()));
  }
}

// The name is taken by value so that it lives in the coroutine frame and is still there after the
// gate opens.
CTask<> Traced(Trace* trace, std::string name, IResumer<>* gate) {
  trace->push_back(name + " start");
  co_await *gate;
  trace->push_back(name + " end");
}

TEST_F(ManagerTest, ARootThatFinishesAtOnceRunsInsideRunThenItsStopCallbackThenItsContinuation) {
  Trace trace;
  CTask<> task = Finish(&trace);
  // Set before Run, because this root ends inside Run and a continuation added later would miss
  // that.
  task->OnCompleted(Continuation::Callback([&] { trace.push_back("completed"); }));
  CTaskHandle handle = Manager().Run(task, RecordStop(&trace));
  EXPECT_EQ(trace, Trace({"body", "stop: none", "completed"}));
  EXPECT_TRUE(handle.IsDead());
  EXPECT_TRUE(Manager().Roots()[0]) << "the slot is emptied by the next Update, not by Run";
  Manager().Update();
  EXPECT_FALSE(Manager().Roots()[0]);
  EXPECT_EQ(Manager().MaxRoot(), -1);
}

TEST_F(ManagerTest, ARootThatRaisesAtOnceIsLoggedByTheDefaultStopCallbackAndNeverCompletes) {
  bool completed = false;
  CTaskHandle handle = CTaskExtension::Run(Fail("boom"), [&] { completed = true; });
  EXPECT_FALSE(completed);
  EXPECT_TRUE(handle.IsDead());
  const auto errors = log.Lines(engine::LogType::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].front(), '[');
  // The body threw a plain std::runtime_error holding only "boom"; the type name in front of it is
  // added on the way to the log.
  EXPECT_NE(errors[0].find("]: System.Exception: boom"), std::string::npos) << errors[0];
}

// An error that carries a stack trace, as those raised by the hot-fix code do.
class TracedFailure : public std::runtime_error, public engine::TracedError {
 public:
  TracedFailure() : std::runtime_error("System.Exception: deep") {}
  const std::string& TypeName() const override { return type_; }
  const std::string& StackTrace() const override { return trace_; }

 private:
  std::string type_ = "System.Exception";
  std::string trace_ = "  at HotFix_Quarle.Main.Start () [0x00001] in Main.cs:12";
};

CTask<> FailTraced() {
  throw TracedFailure();
  co_return;
}

TEST_F(ManagerTest, TheDefaultStopCallbackLogsTheStackTraceOfAnErrorThatCarriesOne) {
  CTaskExtension::Run(FailTraced());
  const auto errors = log.Lines(engine::LogType::Error);
  ASSERT_EQ(errors.size(), 1u);
  // The logged text is the error's message, a line break and then its stack trace, unchanged.
  EXPECT_NE(
      errors[0].find("System.Exception: deep\n  at HotFix_Quarle.Main.Start () [0x00001] in Main.cs:12"),
      std::string::npos)
      << errors[0];
}

TEST_F(ManagerTest, ANextFrameWaitIsResumedByTheFirstUpdateAfterTheNextFlush) {
  // A manager of the test's own, stepped by hand, so that no player frame comes between the calls.
  // The trace grows 0, 1, 1, 2: only an Update that follows a Flush resumes a wait.
  RoutineManager manager;
  Trace trace;
  manager.Run(NextFrames(&trace, 2));
  manager.Update();
  EXPECT_TRUE(trace.empty()) << "resumed before any Flush";
  manager.Flush();
  manager.Update();
  EXPECT_EQ(trace.size(), 1u);
  // Registered again inside that Update: not resumed by it, nor by an Update without Flush.
  manager.Update();
  EXPECT_EQ(trace.size(), 1u);
  manager.Flush();
  manager.Update();
  EXPECT_EQ(trace.size(), 2u);
}

// Runs a next-frame wait from its late-frame phase of frame 1, after CTaskMgr's Flush.
class LateStarter : public engine::Component {
 public:
  void LateUpdate() override {
    if (engine::Time::frameCount() == 1) CTaskExtension::Run(NextFrames(trace, 1));
  }
  Trace* trace = nullptr;
};

TEST_F(ManagerTest, OnPlayerFramesWaitsResumeInTheFrameAfterTheyWereRegisteredOrOneLaterAfterTheFlush) {
  Trace early;
  CTaskExtension::Run(NextFrames(&early, 3));  // before the first frame
  Trace late;
  engine::GameObject::Create("late")->AddComponent<LateStarter>()->trace = &late;
  ASSERT_TRUE(StepUntil([&] { return early.size() == 3 && late.size() == 1; }, 10));
  // Registered before frame 1, whose Flush comes after its Update, so the first resume is in frame
  // 2. Each resumed body registers its next wait during Update, in time for that frame's Flush,
  // which gives 3 and 4.
  EXPECT_EQ(early, Trace({"frame 2", "frame 3", "frame 4"}));
  // Registered in frame 1 after the Flush, so frame 2 flushes this wait and frame 3 resumes it.
  EXPECT_EQ(late, Trace({"frame 3"}));
}

TEST_F(ManagerTest, ADeadRootsSlotIsEmptiedByTheSweepAndReusedLowestFirst) {
  auto gate = RoutineBase::GetResumer();
  Trace trace;
  Manager().Run(Finish(&trace));
  Manager().Run(Traced(&trace, "second", gate.get()));
  EXPECT_EQ(Manager().MaxRoot(), 1);
  Manager().Update();
  EXPECT_FALSE(Manager().Roots()[0]);
  // MaxRoot is the index of the highest slot in use, not a count: slot 0 is empty now, but the
  // second root still holds slot 1. The third root then fills slot 0 and the list stays at two
  // slots.
  EXPECT_EQ(Manager().MaxRoot(), 1);
  CTask<> third = Traced(&trace, "third", gate.get());
  Manager().Run(third);
  EXPECT_EQ(Manager().Roots()[0], third);
  EXPECT_EQ(Manager().Roots().size(), 2u);
  RoutineBase::ReleaseResumer(gate);
}

TEST_F(ManagerTest, StopAllEndsEveryRootWithNoErrorAndLeavesTheNextFrameListsToFindNothing) {
  Trace stops;
  Trace frames;
  Manager().Run(NextFrames(&frames, 1), RecordStop(&stops));
  Manager().Run(NextFrames(&frames, 1), RecordStop(&stops));
  Manager().StopAll();
  EXPECT_EQ(stops, Trace({"stop: none", "stop: none"}));
  EXPECT_EQ(Manager().MaxRoot(), 1) << "StopAll leaves maxRoot to the next sweep";
  // Stopping a root does not take its wait off the list. The two entries stay behind, and the
  // Flush and Update below must pass over them without resuming a body.
  EXPECT_EQ(Manager().PendingNextFrameCount(), 2u);
  Manager().Flush();
  Manager().Update();
  EXPECT_TRUE(frames.empty());
  EXPECT_EQ(Manager().MaxRoot(), -1);
}

TEST_F(ManagerTest, ARootRunByAStopCallbackDuringStopAllIsStoppedByThatStopAll) {
  auto gate = RoutineBase::GetResumer();
  Trace trace;
  // Declared outside the callback, which assigns it by reference while StopAll is still running.
  CTaskHandle late;
  Manager().Run(Traced(&trace, "first", gate.get()),
                [&](std::exception_ptr) { late = Manager().Run(Traced(&trace, "late", gate.get())); });
  Manager().StopAll();
  EXPECT_TRUE(late.IsDead()) << "a root survived StopAll";
  // Opening the gate afterwards shows that neither body is still waiting on it: an "end" entry
  // would mean one had survived.
  gate->Resume();
  EXPECT_EQ(trace, Trace({"first start", "late start"}));
  RoutineBase::ReleaseResumer(gate);
}

CTask<> AwaitRoot(Trace* trace, CTask<>* root) {
  co_await *root;
  trace->push_back("awaiter resumed");
}

TEST_F(ManagerTest, AnAwaitingBodyReplacesTheContinuationGivenToRun) {
  auto gate = RoutineBase::GetResumer();
  Trace trace;
  CTask<> root = Traced(&trace, "root", gate.get());
  CTaskExtension::Run(root, [&] { trace.push_back("onCompleted"); });
  // A task keeps one continuation, so awaiting the root here takes the place of the callback given
  // above, and "onCompleted" is missing from the trace. The root is still held at its gate, so the
  // await comes before its end.
  CTaskExtension::Run(AwaitRoot(&trace, &root));
  gate->Resume();
  EXPECT_EQ(trace, Trace({"root start", "root end", "awaiter resumed"}));
  RoutineBase::ReleaseResumer(gate);
}

CTask<> FailNextFrame() {
  co_await RoutineBase::WaitForNextFrame();
  throw std::runtime_error("late failure");
}

TEST_F(ManagerTest, ARootThatFailsWhileUpdateResumesItIsReleasedByThatSameUpdate) {
  Manager().Run(FailNextFrame());
  Manager().Flush();
  // One call does it all: the resumed body throws, the default stop callback logs the error, and
  // the sweep at the end empties the slot.
  Manager().Update();
  EXPECT_FALSE(Manager().Roots()[0]);
  EXPECT_EQ(Manager().MaxRoot(), -1);
  EXPECT_TRUE(log.Contains("System.Exception: late failure"));
}

TEST_F(ManagerTest, AnErrorRaisedByAStopCallbackEscapesRunAndUpdate) {
  Trace trace;
  auto raising = [](std::exception_ptr) { throw std::logic_error("stop callback failed"); };
  // The root finishes inside Run, so its stop callback runs there too and the error reaches the
  // caller.
  EXPECT_THROW(Manager().Run(Finish(&trace), raising), std::logic_error);

  RoutineManager manager;
  manager.Run(NextFrames(&trace, 1), raising);
  manager.Run(NextFrames(&trace, 1));
  manager.Flush();
  // Drops the "body" entry left by the first Run, so that only resumed waits are compared below.
  trace.clear();
  EXPECT_THROW(manager.Update(), std::logic_error);
  // The first root records its frame and ends, and its stop callback throws before the second
  // root's wait is reached. The number is 0 because no player frame has run.
  EXPECT_EQ(trace, Trace({"frame 0"})) << "Update went on after the error";
  EXPECT_TRUE(manager.Roots()[0]) << "roots were swept after the error";
  // Two rounds at most, so the test ends even if the wait is lost. The second "frame 0" comes from
  // the root left behind, and a completed Update also sweeps slot 0.
  for (int i = 0; i < 2 && trace.size() < 2; ++i) {
    manager.Flush();
    manager.Update();
  }
  EXPECT_EQ(trace, Trace({"frame 0", "frame 0"})) << "the wait left behind was never resumed";
  EXPECT_FALSE(manager.Roots()[0]);
}

// Runs two roots on a manager component, steps player frames, then destroys its object. One root
// waits for frames and shows that the component flushes and updates; the other waits on a gate
// that is never opened, so only the destruction can end it.
template <typename Component>
void CheckFrameWiring(TaskTest& test, Component* component, Trace* trace) {
  auto gate = RoutineBase::GetResumer();
  const int start = engine::Time::frameCount();
  component->Run(NextFrames(trace, 2), nullptr);
  component->Run(Traced(trace, "waiting", gate.get()), test.RecordStopFor(trace));
  EXPECT_TRUE(test.StepUntilFor([&] { return trace->size() == 3; }));
  engine::Object::DestroyImmediate(component->gameObject());
  // "waiting start" comes first because the frame root writes nothing until it is resumed. With
  // start at 0, frame 1 flushes its first wait, and the entries are "frame 2" and "frame 3".
  EXPECT_EQ(*trace, Trace({"waiting start", "frame " + std::to_string(start + 2),
                           "frame " + std::to_string(start + 3), "stop: none"}));
  RoutineBase::ReleaseResumer(gate);
}

TEST_F(ManagerTest, TheManagerComponentsPumpOnFramesAndStopTheirRootsWhenDestroyed) {
  Trace viaTaskMgr;
  CheckFrameWiring(*this, taskMgr, &viaTaskMgr);
  // Destroying the task manager's object also clears the global pointer, so the checks below call
  // Run on their component and not through CTaskExtension.
  EXPECT_EQ(Mgr::Task, nullptr);
  Trace viaBehavior;
  CheckFrameWiring(*this, engine::GameObject::Create("pump")->AddComponent<RoutineManagerBehavior>(),
                   &viaBehavior);
  // A scene that carries one.
  RoutineManagerBehavior::Register();
  // The document names the component by its type, which is why Register is called first.
  engine::GameObject* scenePump = engine::BuildFromDocument(
      {{"name", "scene pump"}, {"components", {{{"type", "RoutineManagerBehavior"}}}}});
  Trace viaScene;
  CheckFrameWiring(*this, scenePump->GetComponent<RoutineManagerBehavior>(), &viaScene);
}

TEST_F(ManagerTest, ATaskAlreadyGivenBackToThePoolCannotBeRunAgain) {
  Trace trace;
  CTask<> stale = Finish(&trace);
  Manager().Run(stale);
  Manager().Update();  // the sweep gives it back; `stale` still refers to the idle object
  // Holding a reference does not make the task usable again: Run throws, and the trace still shows
  // a single "body".
  EXPECT_THROW(Manager().Run(stale), std::logic_error);
  EXPECT_EQ(trace, Trace({"body"}));
}

CTask<> CountRuns(int* ran) {
  ++*ran;
  co_return;
}

TEST_F(ManagerTest, RunWithoutATaskManagerIsRefusedAndTheBodyNeverRuns) {
  CTaskMgr* const taskManager = Mgr::Task;
  Mgr::Task = nullptr;
  int ran = 0;
  bool completed = false;
  // Both overloads must refuse. EXPECT_THROW does not end the test when it fails, so the line that
  // puts the task manager back is reached either way.
  EXPECT_THROW(CTaskExtension::Run(CountRuns(&ran)), std::logic_error);
  EXPECT_THROW(CTaskExtension::Run(CountRuns(&ran), [&] { completed = true; }), std::logic_error);
  Mgr::Task = taskManager;
  EXPECT_EQ(ran, 0);
  EXPECT_FALSE(completed);
  EXPECT_TRUE(Manager().Roots().empty()) << "a refused task took a root slot";
}

// Loops without end, so a test that runs it has to stop it through its handle.
CTask<> RunAFinishingRootEachFrame(Trace* trace) {
  for (;;) {
    co_await RoutineBase::WaitForNextFrame();
    CTaskExtension::Run(Finish(trace));
  }
}

TEST_F(ManagerTest, UpdateSweepsARootThatWasRunDuringItInAHigherSlot) {
  Trace trace;
  CTaskHandle waiter = Manager().Run(RunAFinishingRootEachFrame(&trace));
  ASSERT_EQ(Manager().MaxRoot(), 0);
  Manager().Flush();
  Manager().Update();  // the waiter runs a root into slot 1, which ends at once
  EXPECT_EQ(trace, Trace({"body"}));
  ASSERT_EQ(Manager().Roots().size(), 2u);
  // Slot 1 came into use while Update was already resuming waits, so the sweep must go by the
  // highest slot at that moment, not by the 0 it had when Update began. MaxRoot then falls back to
  // 0, the waiter's own slot.
  EXPECT_FALSE(Manager().Roots()[1]) << "the root run during Update was not swept by it";
  EXPECT_EQ(Manager().MaxRoot(), 0);
  EXPECT_FALSE(waiter.IsDead());
  waiter.Stop();
}

}  // namespace
}  // namespace quarle::testing
