// The task core: laziness, children stopped at each step, subtree lifetime, the single
// continuation slot, stopped tasks, error routing, ids on reuse, results and the pools.

#include <stdexcept>

#include "tests/tasks/task_test_support.h"

namespace quarle::testing {
namespace {

using Gate = Ref<IResumer<>>;

// The Counted parameter is moved into the coroutine frame when the task is made, so it counts
// frames whose body has not started as well. The counter goes up only when the body runs.
CTask<> Count(int* counter, Counted = {}) {
  ++*counter;
  co_return;
}

CTask<int> Value(int value) { co_return value; }

// The probe is a local variable, so it is counted from the start of the body until the frame is
// destroyed. The name is taken by value because the body outlives the call that made it.
CTask<> Traced(Trace* trace, std::string name, IResumer<>* gate) {
  Counted frameProbe;
  trace->push_back(name + " start");
  co_await *gate;
  trace->push_back(name + " end");
}

CTask<> Throwing(Trace* trace, IResumer<>* gate, std::string message) {
  trace->push_back("grandchild start");
  co_await *gate;
  throw std::runtime_error(message);
}

// Two gates for one test. Releasing them in the destructor also covers an ASSERT that leaves the
// test early.
struct Gates {
  Gate a = RoutineBase::GetResumer();
  Gate b = RoutineBase::GetResumer();
  ~Gates() {
    RoutineBase::ReleaseResumer(a);
    RoutineBase::ReleaseResumer(b);
  }
};

using TaskCore = TaskTest;

// The child is made inside a step and so belongs to this task. It is handed out so that the test
// can look at it after the parent has moved on.
CTask<> LeaveUnawaited(int* ran, CTask<>* child, IResumer<>* gate) {
  *child = Count(ran);
  co_await *gate;
}

TEST_F(TaskCore, ATaskThatIsNeverAwaitedNeverRunsAndIsReleasedAtItsParentsNextStep) {
  Gates gates;
  int ran = 0;
  CTask<> child;
  Manager().Run(LeaveUnawaited(&ran, &child, gates.a.get()));
  ASSERT_TRUE(child);
  EXPECT_FALSE(child->IsDead());
  // At this point the child is alive but has not begun. The parent's next step must end it without
  // running its body.
  EXPECT_EQ(child->GetState(), RoutineBase::State::NotStarted);
  EXPECT_EQ(Counted::Alive(), 1);  // the child's frame holds its parameter

  gates.a->Resume();
  EXPECT_EQ(ran, 0);
  EXPECT_TRUE(child->IsDead());
  EXPECT_EQ(Counted::Alive(), 0) << "the child's body was not given back with it";
}

// Starting the child by hand runs it up to its gate, but the parent does not wait for it, so the
// parent's next step treats it as a leftover.
CTask<> StartWithoutAwaiting(Trace* trace, IResumer<>* childGate, IResumer<>* gate) {
  CTask<> child = Traced(trace, "child", childGate);
  child->Start();
  co_await *gate;
  trace->push_back("parent resumed");
}

TEST_F(TaskCore, AChildStartedButNotAwaitedIsStoppedWhenItsParentIsNextStepped) {
  Gates gates;
  Trace trace;
  Manager().Run(StartWithoutAwaiting(&trace, gates.a.get(), gates.b.get()));
  EXPECT_EQ(trace, Trace({"child start"}));

  gates.b->Resume();  // steps the parent, which first stops the child
  gates.a->Resume();  // the child's wake-up now finds no live waiter
  // A child that had survived the parent's step would have added "child end" when its gate was
  // resumed.
  EXPECT_EQ(trace, Trace({"child start", "parent resumed"}));
  EXPECT_EQ(Counted::Alive(), 0);
}

// Compares addresses, so it asks for this very object and not for one with an equal state.
bool Lists(const RoutineBase& parent, const RoutineBase* child) {
  for (const auto& listed : parent.Children())
    if (&*listed == child) return true;
  return false;
}

// What the parent's body saw in the middle of its step. The test can look only after the step has
// ended, when the list has already changed.
struct Sighting {
  bool listed = false;
  bool dead = false;
};

CTask<> WatchStartedChild(Trace* trace, IResumer<>* childGate, IResumer<>* gate, CTask<>* child,
                          Sighting* seen) {
  *child = Traced(trace, "child", childGate);
  (*child)->Start();
  co_await *gate;
  // Stopped before this step advanced the body, and still listed until the step ends.
  seen->listed = Lists(*RoutineBase::Current(), child->get());
  seen->dead = (*child)->IsDead();
  // The second wait keeps the parent alive after the observed step, so that the test can read its
  // list of children.
  co_await *gate;
}

TEST_F(TaskCore, AChildStoppedAtTheStartOfAStepStaysListedUntilTheStepEnds) {
  Gates gates;
  Trace trace;
  CTask<> child;
  Sighting seen;
  CTask<> parent = WatchStartedChild(&trace, gates.a.get(), gates.b.get(), &child, &seen);
  CTaskHandle root = Manager().Run(parent);
  gates.b->Resume();
  EXPECT_TRUE(seen.listed) << "the stopped child left the list while the parent's body ran";
  EXPECT_TRUE(seen.dead);
  // A stopped task that has been given back reads as not started, because its state is reset; this
  // shows that the sweep at the end of the step reached it.
  EXPECT_EQ(child->GetState(), RoutineBase::State::NotStarted) << "the step's sweep did not give it back";
  EXPECT_FALSE(Lists(*parent, child.get()));
  root.Stop();
}

// A call with depth n builds a chain of n + 1 bodies, one inside the other. The innermost waits at
// the gate, and the levels then resume from 0 outwards.
CTask<> Nest(int depth, Trace* trace, IResumer<>* gate) {
  Counted frameProbe;
  if (depth == 0) {
    co_await *gate;
  } else {
    co_await Nest(depth - 1, trace, gate);
  }
  trace->push_back("level " + std::to_string(depth) + " resumed");
}

TEST_F(TaskCore, StoppingARootReleasesItsWholeSubtreeAndNoAwaiterResumes) {
  Gates gates;
  Trace trace;
  CTaskHandle handle = Manager().Run(Nest(3, &trace, gates.a.get()));
  // Depths 3, 2, 1 and 0 give four live bodies.
  EXPECT_EQ(Counted::Alive(), 4);

  handle.Stop();
  EXPECT_TRUE(handle.IsDead());
  // Stop frees the three bodies below the root at once. The root's own body stays until the
  // manager's sweep gives the root back.
  EXPECT_EQ(Counted::Alive(), 1) << "children outlived their stopped parent";  // the root's own body
  gates.a->Resume();
  EXPECT_TRUE(trace.empty());
  Manager().Update();  // the sweep gives the root back
  EXPECT_EQ(Counted::Alive(), 0);
}

TEST_F(TaskCore, ADeepChainOfAwaitsCompletesInOneResume) {
  Gates gates;
  Trace trace;
  CTaskHandle handle = Manager().Run(Nest(500, &trace, gates.a.get()));
  // One resume must unwind all 501 levels, from 0 up to 500, with no Update in between.
  gates.a->Resume();
  EXPECT_TRUE(handle.IsDead());
  ASSERT_EQ(trace.size(), 501u);
  EXPECT_EQ(trace.front(), "level 0 resumed");
  EXPECT_EQ(trace.back(), "level 500 resumed");
}

// Whichever body runs first makes the shared task and becomes its parent. A later one finds it
// already started and just awaits it.
CTask<> AwaitShared(Trace* trace, std::string name, CTask<>* shared, IResumer<>* gate) {
  if (!*shared) *shared = Traced(trace, "shared", gate);
  co_await *shared;
  trace->push_back(name + " resumed");
}

TEST_F(TaskCore, ASecondAwaiterReplacesTheFirstInTheOneContinuationSlot) {
  Gates gates;
  Trace trace;
  CTask<> shared;
  Manager().Run(AwaitShared(&trace, "first", &shared, gates.a.get()));
  Manager().Run(AwaitShared(&trace, "second", &shared, gates.a.get()));
  // The shared task has two awaiters but one continuation slot, and the second await has
  // overwritten the first. The first body therefore stays suspended and "first resumed" is
  // missing.
  gates.a->Resume();
  EXPECT_EQ(trace, Trace({"shared start", "shared end", "second resumed"}));
}

CTask<> AwaitInto(Trace* trace, CTask<>* awaited, IResumer<>* gate) {
  *awaited = Traced(trace, "child", gate);
  co_await *awaited;
  trace->push_back("parent resumed");
}

TEST_F(TaskCore, AStoppedTaskNeverResumesItsAwaiter) {
  Gates gates;
  Trace trace;
  CTask<> child;
  CTaskHandle root = Manager().Run(AwaitInto(&trace, &child, gates.a.get()));
  // The child is stopped from outside while its parent waits on it. Its continuation must not run,
  // even when the gate is resumed afterwards.
  child->Stop();
  gates.a->Resume();
  EXPECT_EQ(trace, Trace({"child start"}));
  EXPECT_FALSE(root.IsDead()) << "the parent is left waiting, it is not stopped";
}

CTask<> Middle(Trace* trace, IResumer<>* gate) {
  Counted frameProbe;
  co_await Throwing(trace, gate, "grandchild failed");
  trace->push_back("middle resumed");
}

CTask<> RootOfFailingTree(Trace* trace, IResumer<>* failGate, IResumer<>* otherGate) {
  // C++ does not fix the order in which the two arguments are made, but making a task writes
  // nothing to the trace. The order seen there is the order in which WaitForAll starts them.
  co_await RoutineBase::WaitForAll(Middle(trace, failGate), Traced(trace, "sibling", otherGate));
  trace->push_back("root resumed");
}

TEST_F(TaskCore, AnErrorInAGrandchildEndsTheWholeTreeAndReachesOnlyTheRootsStopCallback) {
  Gates gates;
  Trace trace;
  // The count is compared with its value before the test, so tasks that are already handed out do
  // not disturb the check.
  const int tasksBefore = RoutineBase::pool.liveCount;
  CTask<> root = RootOfFailingTree(&trace, gates.a.get(), gates.b.get());
  root->OnCompleted(Continuation::Callback([&] { trace.push_back("completed"); }));
  CTaskHandle handle = Manager().Run(root, RecordStop(&trace));
  // The test drops its own reference here and watches the root through the handle from now on.
  root = {};
  EXPECT_EQ(trace, Trace({"grandchild start", "sibling start"}));

  gates.a->Resume();
  gates.b->Resume();  // the sibling was stopped with the tree
  EXPECT_EQ(trace, Trace({"grandchild start", "sibling start", "stop: grandchild failed"}));
  EXPECT_TRUE(handle.IsDead());
  EXPECT_EQ(Counted::Alive(), 0);
  // The children went with the failure, but the root needs this sweep before the pool's count can
  // return to its old value.
  Manager().Update();
  EXPECT_EQ(RoutineBase::pool.liveCount, tasksBefore) << "the failed tree was not given back";
}

CTask<> RunIndependent(Trace* trace, IResumer<>* independentGate, IResumer<>* gate, CTask<>* independent) {
  *independent = Traced(trace, "independent", independentGate);
  // The task was made in this body and so began as its child. Giving it to the manager detaches
  // it, which saves it when the parent is next stepped.
  CTaskExtension::Run(*independent);
  co_await *gate;
  trace->push_back("parent done");
}

TEST_F(TaskCore, ATaskGivenToTheManagerFromABodyLeavesItsParentAndOutlivesIt) {
  Gates gates;
  Trace trace;
  CTask<> independent;
  CTaskHandle parent = Manager().Run(RunIndependent(&trace, gates.a.get(), gates.b.get(), &independent));
  EXPECT_EQ(independent->Parent(), nullptr);
  EXPECT_EQ(independent->Manager(), &Manager());
  gates.b->Resume();  // the parent's step would stop its children
  EXPECT_TRUE(parent.IsDead());
  // The parent is finished by now. "independent end" can appear only if neither its step nor its
  // end stopped this task.
  gates.a->Resume();
  EXPECT_EQ(trace, Trace({"independent start", "parent done", "independent end"}));
}

TEST_F(TaskCore, EveryTakeGivesANewIdAndAnOldHandleNeverTouchesTheReusedObject) {
  Gates gates;
  Trace trace;
  CTask<> first = Traced(&trace, "first", gates.a.get());
  CTaskHandle firstHandle = Manager().Run(first);
  // The id is copied as a number, because `first` and `second` will refer to the same object and
  // so report the same id.
  const std::uint64_t firstId = first->Id();
  firstHandle.Stop();
  Manager().Update();  // releases the first root to the pool

  CTask<> second = Traced(&trace, "second", gates.b.get());
  ASSERT_EQ(second.get(), first.get()) << "the object given back last is taken first";
  EXPECT_NE(second->Id(), firstId);
  CTaskHandle secondHandle = Manager().Run(second);
  EXPECT_TRUE(firstHandle.IsDead());
  // The old handle points at an object that is in use again. Its Stop must do nothing, or it would
  // end the second root.
  firstHandle.Stop();
  EXPECT_FALSE(secondHandle.IsDead());
  gates.b->Resume();
  EXPECT_EQ(trace, Trace({"first start", "second start", "second end"}));
}

CTask<> ReadResult(int* seen, CTask<int>* child, IResumer<>* gate) {
  *child = Value(7);
  *seen = co_await *child;
  co_await *gate;
}

TEST_F(TaskCore, AResultIsReadableDuringTheAwaitingStepAndResetWhenTheChildIsReleased) {
  Gates gates;
  int seen = 0;
  CTask<int> child;
  Manager().Run(ReadResult(&seen, &child, gates.a.get()));
  EXPECT_EQ(seen, 7);
  // The child finished at once inside the await and is given back after that step.
  EXPECT_TRUE(child->IsDead());
  EXPECT_EQ(child->GetState(), RoutineBase::State::NotStarted);
  // The pooled object must not keep the 7 from its last use; a reused int task starts from 0
  // again.
  EXPECT_EQ(child->GetResult(), 0);
}

CTask<> AwaitContinue(int* seen, CTask<int>* finished, IResumer<>* gate) {
  *finished = RoutineBase::Continue(5);
  *seen = co_await *finished;
  co_await *gate;
  // This await does not suspend either, so the root finishes inside the resume that opened the
  // gate.
  co_await RoutineBase::Continue();
}

TEST_F(TaskCore, AnAlreadyFinishedTaskContinuesAtOnceAndLivesUntilItsParentsNextStep) {
  Gates gates;
  int seen = 0;
  CTask<int> finished;
  CTaskHandle handle = Manager().Run(AwaitContinue(&seen, &finished, gates.a.get()));
  EXPECT_EQ(seen, 5);
  // In the test above the finished child was dead once the step had ended; a task from Continue is
  // completed yet stays alive until the parent's next step.
  EXPECT_FALSE(finished->IsDead());
  EXPECT_TRUE(finished->IsCompleted());
  gates.a->Resume();
  EXPECT_TRUE(finished->IsDead());
  EXPECT_TRUE(handle.IsDead());
}

// Stopping the task does not interrupt the body that is running, so the body can still try to take
// a new task. The error is caught here to record its text.
CTask<> StopOwnTreeThenTake(std::string* message) {
  RoutineBase::Current()->Stop();
  try {
    int n = 0;
    CTask<> late = Count(&n);
  } catch (const std::exception& e) {
    *message = e.what();
  }
  co_return;
}

TEST_F(TaskCore, TakingATaskFromABodyWhoseTaskWasStoppedRaisesRoutineIsDead) {
  std::string message;
  Manager().Run(StopOwnTreeThenTake(&message));
  EXPECT_EQ(message, "Routine is dead!");
}

CTask<> AwaitOutsider(CTask<>* outsider) { co_await *outsider; }

TEST_F(TaskCore, ATaskTakenOutsideAnyStepHasNoManagerAndCannotBeStartedOrAwaited) {
  int ran = 0;
  // No body is running here, so the new task gets neither a parent nor a manager.
  CTask<> outsider = Count(&ran);
  EXPECT_EQ(outsider->Parent(), nullptr);
  EXPECT_EQ(outsider->Manager(), nullptr);
  try {
    outsider->GetAwaiter();
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Routine is not associated with a manager!");
  }

  Trace trace;
  // Awaiting from a managed body does not lend the outsider that body's manager. The error belongs
  // to the awaiting root and arrives at its stop callback.
  Manager().Run(AwaitOutsider(&outsider), RecordStop(&trace));
  EXPECT_EQ(trace, Trace({"stop: Routine is not associated with a manager!"}));
  EXPECT_EQ(ran, 0);
}

CTask<> StopRootAndKeepRunning(CTaskHandle* root, Trace* trace) {
  Counted frameProbe;
  root->Stop();  // releases this very task while its body runs
  trace->push_back("still running");
  co_await RoutineBase::WaitForNextFrame();  // raises "Routine is dead!" into a body nobody owns
  trace->push_back("never");
}

CTask<> HostOfSelfStopper(CTaskHandle* root, Trace* trace) { co_await StopRootAndKeepRunning(root, trace); }

TEST_F(TaskCore, ABodyWhoseTaskIsReleasedWhileItRunsEndsAtItsNextSuspensionAndIsThenDestroyed) {
  Trace trace;
  CTaskHandle root;
  CTask<> task = HostOfSelfStopper(&root, &trace);
  root = CTaskHandle(task);
  // The root is set up and stepped by hand, because the body stops it through `root` during the
  // first step. Run would return its handle only after that step, too late for the body to use it.
  task->SetManager(&Manager(), RecordStop(&trace));
  task->Step();
  EXPECT_EQ(trace, Trace({"stop: none", "still running"}));
  // The probe in the inner body goes to zero only when its frame is destroyed, which must happen
  // although its task was released while the body was still running.
  EXPECT_EQ(Counted::Alive(), 0) << "the orphaned frame was not destroyed";
  task = {};
}

enum class FirstWait { Resumer, NextFrame };

// The two waits use different sources, so the trace shows which of them a late wake-up has moved
// past.
CTask<> WaitTwice(FirstWait first, IResumer<>* firstGate, IResumer<>* secondGate, Trace* trace) {
  if (first == FirstWait::Resumer) {
    co_await *firstGate;
  } else {
    co_await RoutineBase::WaitForNextFrame();
  }
  trace->push_back("after the first wait");
  co_await *secondGate;
  trace->push_back("after the second wait");
}

TEST_F(TaskCore, AWaitThatWasOvertakenByAnotherStepNeverStepsTheBodyAgain) {
  for (FirstWait first : {FirstWait::Resumer, FirstWait::NextFrame}) {
    SCOPED_TRACE(first == FirstWait::Resumer ? "resumer" : "next frame");
    Gates gates;
    Trace trace;
    CTask<> task = WaitTwice(first, gates.a.get(), gates.b.get(), &trace);
    Manager().Run(task);
    task->Step();  // resumed by something else: the body goes on to its second wait
    EXPECT_EQ(trace, Trace({"after the first wait"}));
    // The first wait completes late: the body now waits on the second and must stay there.
    gates.a->Resume();
    // Both sources are fired in both rounds. In each round one of them is the overtaken wait, and
    // the other has no waiter for this body.
    Manager().Flush();
    Manager().Update();
    EXPECT_EQ(trace, Trace({"after the first wait"}));
    gates.b->Resume();
    EXPECT_EQ(trace, Trace({"after the first wait", "after the second wait"}));
  }
}

TEST_F(TaskCore, ReportWritesEachPoolAsHandedOutOverIdle) {
  // Clearing drops the idle objects, so the idle figures expected below count only what this test
  // gives back.
  RoutineBase::ClearPools();
  const int tasksLive = RoutineBase::pool.liveCount;
  ASSERT_EQ(tasksLive, 0) << "an earlier test left tasks handed out";
  CTask<> a = CTask<>::Create();
  CTask<> b = CTask<>::Create();
  CTask<int> c = CTask<int>::Create();
  RoutineBase::Release(a.ref());
  RoutineBase::Release(c.ref());
  log.Clear();
  RoutineBase::Report();
  const std::string boxes = std::to_string(RoutineBase::stateMachinePool.liveCount) + "/0";
  const std::string resumers = std::to_string(RoutineBase::resumerPool.liveCount) + "/0";
  // Three tasks were taken and two given back, so one is out and two are idle: "1/2". Tasks with
  // and without a result share this one figure. The other two pools report their current live
  // counts with nothing idle.
  EXPECT_EQ(
      log.Lines(engine::LogType::Info),
      std::vector<std::string>({"stateMachinePool = " + boxes, "pool = 1/2", "resumerPool = " + resumers}));
}

TEST(TypedPool, KeepsOneLastInFirstOutStackPerExactTypeAndCountsWhatIsHandedOut) {
  CTask<> a = CTask<>::Create();
  CTask<> b = CTask<>::Create();
  CTask<int> c = CTask<int>::Create();
  TaskRoutine<>* aObject = a.get();
  TaskRoutine<>* bObject = b.get();
  RoutineBase::Release(a.ref());
  RoutineBase::Release(c.ref());
  // The tasks without a result go back as a, then b, so b comes out first and a second. The int
  // task given back between them lies on its own stack and does not disturb that order.
  RoutineBase::Release(b.ref());
  EXPECT_EQ(CTask<>::Create().get(), bObject);
  EXPECT_EQ(CTask<>::Create().get(), aObject);
  EXPECT_EQ(CTask<int>::Create().get(), c.get());
  RoutineBase::ClearPools();
}

TEST(Pool, HandsBackTheObjectGivenBackLast) {
  Pool<std::string> pool;
  auto first = pool.Get();
  auto second = pool.Get();
  // The raw pointer is kept for the comparison because the handle is moved into the pool below.
  std::string* secondObject = second.get();
  pool.Release(std::move(first));
  pool.Release(std::move(second));
  EXPECT_EQ(pool.Report(), "0/2");
  auto again = pool.Get();
  EXPECT_EQ(again.get(), secondObject);
  EXPECT_EQ(pool.Report(), "1/1");
  // Clear drops the one idle object. The one still held by `again` stays counted, so the report
  // goes from "1/1" to "1/0".
  pool.Clear();
  EXPECT_EQ(pool.Report(), "1/0");
}

}  // namespace
}  // namespace quarle::testing
