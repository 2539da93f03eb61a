// WaitForAll and WaitForAny: adoption order, starting rules, results, empty groups and
// members stopped from outside.

#include "tests/tasks/task_test_support.h"

namespace quarle::testing {
namespace {

using CombinatorTest = TaskTest;

// Adds no trace entries: it only turns a resumer's value into a task result, for tests that check
// results alone.
CTask<int> ValueOf(IResumer<int>* resumer) { co_return co_await *resumer; }

// Writes one entry on each side of the wait, so a "start" without an "end" in the trace shows a
// task that was stopped while suspended.
CTask<int> Traced(Trace* trace, std::string name, IResumer<int>* gate) {
  trace->push_back(name + " start");
  const int value = co_await *gate;
  trace->push_back(name + " end");
  co_return value;
}

// Has no suspension point, so it finishes inside the call that starts it. That makes it the member
// that can decide a group while the group is still starting its tasks.
CTask<int> Immediate(Trace* trace, std::string name, int value) {
  trace->push_back(name + " done");
  co_return value;
}

CTask<> Sleeper(Trace* trace, std::string name, IResumer<>* gate) {
  trace->push_back(name + " start");
  co_await *gate;
  trace->push_back(name + " end");
}

CTask<> Done(Trace* trace, std::string name) {
  trace->push_back(name + " done");
  co_return;
}

// Each group must complete without outside help, since nothing here could resume the body later.
// The entries therefore also show how far it got if one of them hung.
CTask<> AwaitEmptyGroups(Trace* trace) {
  co_await RoutineBase::WaitForAll(std::vector<CTask<>>{});
  trace->push_back("all");
  const std::vector<int> results = co_await RoutineBase::WaitForAll(std::vector<CTask<int>>{});
  trace->push_back("all<int> of " + std::to_string(results.size()));
  co_await RoutineBase::WaitForAny(std::vector<CTask<>>{});
  trace->push_back("any");
  trace->push_back("any<int> = " +
                   std::to_string(co_await RoutineBase::WaitForAny(std::vector<CTask<int>>{})));
}

TEST_F(CombinatorTest, AnEmptyGroupCompletesAtOnceWithNoResultsOrTheDefaultValue) {
  Trace trace;
  // The handle is already dead when Run returns, which shows that none of the four awaits waited
  // for a frame or a flush.
  EXPECT_TRUE(Manager().Run(AwaitEmptyGroups(&trace)).IsDead());
  EXPECT_EQ(trace, Trace({"all", "all<int> of 0", "any", "any<int> = 0"}));
}

CTask<> CollectAll(std::vector<Ref<IResumer<int>>>* gates, std::vector<int>* results) {
  std::vector<CTask<int>> members;
  for (auto& gate : *gates) members.push_back(ValueOf(gate.get()));
  *results = co_await RoutineBase::WaitForAll(members);
}

TEST_F(CombinatorTest, WaitForAllGivesTheResultsInTheOrderTheTasksWereGivenNotTheOrderTheyFinished) {
  std::vector<Ref<IResumer<int>>> gates;
  for (int i = 0; i < 3; ++i) gates.push_back(RoutineBase::GetResumer<int>());
  std::vector<int> results;
  CTaskHandle handle = Manager().Run(CollectAll(&gates, &results));
  // The values match the positions, not the finishing order: the tasks finish as 3, 1, 2, yet the
  // results must read 1, 2, 3.
  gates[2]->Resume(3);
  gates[0]->Resume(1);
  EXPECT_FALSE(handle.IsDead()) << "completed before every task finished";
  gates[1]->Resume(2);
  EXPECT_EQ(results, std::vector<int>({1, 2, 3}));
  EXPECT_TRUE(handle.IsDead());
  for (auto& gate : gates) RoutineBase::ReleaseResumer(gate);
}

// The member list belongs to the test, so its references outlive the group and the test can look
// at the tasks' state afterwards.
CTask<> AnyWithSecondImmediate(Trace* trace, IResumer<int>* gate, std::vector<CTask<int>>* members) {
  members->push_back(Traced(trace, "first", gate));
  members->push_back(Immediate(trace, "second", 2));
  members->push_back(Traced(trace, "third", gate));
  const int result = co_await RoutineBase::WaitForAny(*members);
  trace->push_back("any = " + std::to_string(result));
}

// The first task suspends on the gate and the second finishes during its own start, so the group
// is decided with the value 2 before the third is reached. That is why "third start" is missing
// from the trace.
TEST_F(CombinatorTest, WaitForAnyStartsTasksUntilOneFinishesAtOnceAndReleasesThemAllWhenItCompletes) {
  auto gate = RoutineBase::GetResumer<int>();
  Trace trace;
  std::vector<CTask<int>> members;
  Manager().Run(AnyWithSecondImmediate(&trace, gate.get(), &members));
  EXPECT_EQ(trace, Trace({"first start", "second done", "any = 2"}));
  for (const auto& member : members) {
    EXPECT_TRUE(member->IsDead());
    EXPECT_EQ(member->GetState(), RoutineBase::State::NotStarted) << "a member was not given back";
  }
  // If the first task were still waiting on the gate, this would add "first end" as a fourth
  // entry.
  gate->Resume(1);  // the first was stopped with the group
  EXPECT_EQ(trace.size(), 3u);
  RoutineBase::ReleaseResumer(gate);
}

// Both tasks suspend, so unlike in the previous test the group is fully started before one of them
// decides it.
CTask<> AnyOfTwo(Trace* trace, IResumer<int>* a, IResumer<int>* b) {
  const int result = co_await RoutineBase::WaitForAny(Traced(trace, "a", a), Traced(trace, "b", b));
  trace->push_back("any = " + std::to_string(result));
}

TEST_F(CombinatorTest, WaitForAnyCompletesWithTheFirstTaskToFinishAndStopsTheOthers) {
  auto a = RoutineBase::GetResumer<int>();
  auto b = RoutineBase::GetResumer<int>();
  Trace trace;
  Manager().Run(AnyOfTwo(&trace, a.get(), b.get()));
  b->Resume(20);
  // The group ended with 20 on the line above, so this late value must neither log "a end" nor
  // change the result.
  a->Resume(10);
  EXPECT_EQ(trace, Trace({"a start", "b start", "b end", "any = 20"}));
  RoutineBase::ReleaseResumer(a);
  RoutineBase::ReleaseResumer(b);
}

// Resumes `gate` (whose waiter is an earlier task of the same group), then finishes at once.
CTask<int> WakeAndFinish(Trace* trace, IResumer<int>* gate) {
  trace->push_back("waker");
  // The waiter runs inside this call, so its "end" entry lands between the two waker entries.
  gate->Resume(1);
  trace->push_back("waker goes on");
  co_return 2;
}

CTask<> AnyWithAWaker(Trace* trace, IResumer<int>* gate) {
  // The members would return 1, 2 and 3, so the result alone tells which one won: the sleeper's 1
  // beats the waker's 2 although the waker is still running at that moment.
  const int result = co_await RoutineBase::WaitForAny(
      Traced(trace, "sleeper", gate), WakeAndFinish(trace, gate), Immediate(trace, "third", 3));
  trace->push_back("any = " + std::to_string(result));
}

TEST_F(CombinatorTest, WaitForAnyTakesTheFirstTaskThatFinishesWhileALaterOneIsBeingStarted) {
  auto gate = RoutineBase::GetResumer<int>();
  Trace trace;
  CTaskHandle handle = Manager().Run(AnyWithAWaker(&trace, gate.get()));
  // The group completes inside the waker's start and releases the waker with it: the rest of
  // its body runs on a task it no longer owns, and the third task is never started.
  EXPECT_EQ(trace, Trace({"sleeper start", "waker", "sleeper end", "waker goes on", "any = 1"}));
  EXPECT_TRUE(handle.IsDead());
  RoutineBase::ReleaseResumer(gate);
}

// The untyped counterpart of the earlier three-member group: one task that suspends, one that
// finishes during its start, and one that must not be started.
CTask<> UntypedAny(Trace* trace, IResumer<>* gate, std::vector<CTask<>>* members) {
  members->push_back(Sleeper(trace, "first", gate));
  members->push_back(Done(trace, "second"));
  members->push_back(Done(trace, "third"));
  co_await RoutineBase::WaitForAny(*members);
  trace->push_back("any");
}

TEST_F(CombinatorTest, AnUntypedWaitForAnyWhoseTaskFinishesWhileBeingStartedCompletesAtOnce) {
  auto gate = RoutineBase::GetResumer();
  Trace trace;
  std::vector<CTask<>> members;
  CTaskHandle handle = Manager().Run(UntypedAny(&trace, gate.get(), &members));
  EXPECT_EQ(trace, Trace({"first start", "second done", "any"}));
  EXPECT_TRUE(handle.IsDead());
  for (const auto& member : members) {
    EXPECT_TRUE(member->IsDead());
    // A task given back to its pool reads as not started again, so this state tells a released
    // member from one that merely finished.
    EXPECT_EQ(member->GetState(), RoutineBase::State::NotStarted) << "a member was not given back";
  }
  gate->Resume();  // the first was stopped with the group
  EXPECT_EQ(trace.size(), 3u);
  RoutineBase::ReleaseResumer(gate);
}

// The repeated task takes positions 0 and 2 of the list. Adoption happens when the group is made,
// before it is awaited, so the children can be counted while the group is still held in a
// variable.
CTask<> AllWithDuplicate(IResumer<int>* a, IResumer<int>* b, size_t* adopted, Trace* trace) {
  CTask<int> repeated = ValueOf(a);
  CTask<int> other = ValueOf(b);
  CTask<std::vector<int>> group = RoutineBase::WaitForAll(std::vector<CTask<int>>{repeated, other, repeated});
  *adopted = group->Children().size();
  const std::vector<int> results = co_await group;
  std::string text = "all =";
  for (int result : results) {
    text += ' ';
    text += std::to_string(result);
  }
  trace->push_back(text);
}

TEST_F(CombinatorTest, ATaskGivenTwiceIsAdoptedOnce) {
  auto a = RoutineBase::GetResumer<int>();
  auto b = RoutineBase::GetResumer<int>();
  size_t adopted = 0;
  Trace trace;
  CTaskHandle handle = Manager().Run(AllWithDuplicate(a.get(), b.get(), &adopted, &trace));
  EXPECT_EQ(adopted, 2u);
  // Resuming b first leaves the repeated task as the only one pending, so an empty trace here
  // shows that the group still waits for it. The final text has two numbers, not the three that
  // one result per list entry would give.
  b->Resume(2);
  EXPECT_TRUE(trace.empty()) << "completed before the repeated task finished";
  a->Resume(1);
  EXPECT_EQ(trace, Trace({"all = 1 2"})) << "one result per adopted task, in adoption order";
  EXPECT_TRUE(handle.IsDead());
  RoutineBase::ReleaseResumer(a);
  RoutineBase::ReleaseResumer(b);
}

// Hands the first member out through `stopped`, so that the test can stop it while the group is
// waiting. "all resumed" would appear only if the await returned normally.
CTask<> AllOfTwo(Trace* trace, IResumer<int>* gate, CTask<int>* stopped) {
  *stopped = Traced(trace, "stopped", gate);
  co_await RoutineBase::WaitForAll(*stopped, Traced(trace, "other", gate));
  trace->push_back("all resumed");
}

TEST_F(CombinatorTest, AWaitForAllMemberStoppedFromOutsideEndsTheAwaitingTreeWithAnError) {
  auto gate = RoutineBase::GetResumer<int>();
  Trace trace;
  CTask<int> stopped;
  CTaskHandle handle = Manager().Run(AllOfTwo(&trace, gate.get(), &stopped), RecordStop(&trace));
  // Both members are suspended at this point. Stopping one means the group can no longer deliver
  // its full result, so the error ends the tree and reaches the stop callback as the third trace
  // entry.
  stopped->Stop();
  EXPECT_TRUE(handle.IsDead()) << "the awaiting body is left waiting for ever";
  EXPECT_EQ(trace, Trace({"stopped start", "other start",
                          "stop: WaitForAll: a task of the group was stopped before it finished"}));
  // The other member shared the gate and ended with the tree, so no "other end" follows.
  gate->Resume(1);
  EXPECT_EQ(trace.size(), 3u);
  RoutineBase::ReleaseResumer(gate);
}

// Takes a pointer because the task is stopped by the caller before this body runs and passes it to
// the group.
CTask<> AllOfStoppedBefore(CTask<int>* stopped) { co_await RoutineBase::WaitForAll(*stopped); }

TEST_F(CombinatorTest, AWaitForAllOfATaskStoppedBeforeItWasGivenFailsAtOnce) {
  auto gate = RoutineBase::GetResumer<int>();
  Trace trace;
  CTask<int> stopped;
  Manager().Run(
      [&]() -> CTask<> {
        // This lambda is a plain function called on the spot, not a coroutine: the task is made
        // and stopped before Run receives the root. The group thus meets a member that was dead
        // from the beginning, not one that died while awaited.
        stopped = ValueOf(gate.get());
        stopped->Stop();
        return AllOfStoppedBefore(&stopped);
      }(),
      RecordStop(&trace));
  EXPECT_EQ(trace, Trace({"stop: WaitForAll: a task of the group was stopped before it finished"}));
  RoutineBase::ReleaseResumer(gate);
}

// The waker is the last member here, so the sleeper finishes while the group is still in the
// middle of starting its tasks.
CTask<> AllWithAWaker(Trace* trace, IResumer<int>* gate) {
  const std::vector<int> results =
      co_await RoutineBase::WaitForAll(Traced(trace, "sleeper", gate), WakeAndFinish(trace, gate));
  // Results follow the member order: the sleeper passes on the 1 it was resumed with, and the
  // waker returns its own 2.
  trace->push_back("all = " + std::to_string(results[0]) + "," + std::to_string(results[1]));
}

// No gate is resumed from the test itself, so completion has to be noticed during the start. Were
// the sleeper's early finish missed, nothing later could wake the awaiting body.
TEST_F(CombinatorTest, WaitForAllCompletesWhenAnEarlierTaskFinishesWhileTheLastOneIsStarted) {
  auto gate = RoutineBase::GetResumer<int>();
  Trace trace;
  CTaskHandle handle = Manager().Run(AllWithAWaker(&trace, gate.get()));
  EXPECT_EQ(trace, Trace({"sleeper start", "waker", "sleeper end", "waker goes on", "all = 1,2"}));
  EXPECT_TRUE(handle.IsDead()) << "the awaiting body was left waiting for ever";
  RoutineBase::ReleaseResumer(gate);
}

}  // namespace
}  // namespace quarle::testing
