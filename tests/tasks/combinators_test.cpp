// WaitForAll and WaitForAny: adoption order, starting rules, results, empty groups and
// members stopped from outside.

#include "tests/tasks/task_test_support.h"

namespace quarle::testing {
namespace {

using CombinatorTest = TaskTest;

CTask<int> ValueOf(IResumer<int>* resumer) { co_return co_await *resumer; }

CTask<int> Traced(Trace* trace, std::string name, IResumer<int>* gate) {
  trace->push_back(name + " start");
  const int value = co_await *gate;
  trace->push_back(name + " end");
  co_return value;
}

CTask<int> Immediate(Trace* trace, std::string name, int value) {
  trace->push_back(name + " done");
  co_return value;
}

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
  gates[2]->Resume(3);
  gates[0]->Resume(1);
  EXPECT_FALSE(handle.IsDead()) << "completed before every task finished";
  gates[1]->Resume(2);
  EXPECT_EQ(results, std::vector<int>({1, 2, 3}));
  EXPECT_TRUE(handle.IsDead());
  for (auto& gate : gates) RoutineBase::ReleaseResumer(gate);
}

CTask<> AnyWithSecondImmediate(Trace* trace, IResumer<int>* gate, std::vector<CTask<int>>* members) {
  members->push_back(Traced(trace, "first", gate));
  members->push_back(Immediate(trace, "second", 2));
  members->push_back(Traced(trace, "third", gate));
  const int result = co_await RoutineBase::WaitForAny(*members);
  trace->push_back("any = " + std::to_string(result));
}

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
  gate->Resume(1);  // the first was stopped with the group
  EXPECT_EQ(trace.size(), 3u);
  RoutineBase::ReleaseResumer(gate);
}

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
  a->Resume(10);
  EXPECT_EQ(trace, Trace({"a start", "b start", "b end", "any = 20"}));
  RoutineBase::ReleaseResumer(a);
  RoutineBase::ReleaseResumer(b);
}

CTask<> AnyOfGiven(std::vector<CTask<int>>* members, int* result) {
  *result = co_await RoutineBase::WaitForAny(*members);
}

TEST_F(CombinatorTest, WaitForAnyTakesTheResultOfTheFinishedTaskGivenFirst) {
  auto a = RoutineBase::GetResumer<int>();
  auto b = RoutineBase::GetResumer<int>();
  std::vector<CTask<int>> members;
  int result = 0;
  CTaskHandle handle = Manager().Run([&]() -> CTask<> {
    members = {ValueOf(a.get()), ValueOf(b.get())};
    return AnyOfGiven(&members, &result);
  }());
  // The first task finishes without telling the group (its slot is taken from it)...
  members[0]->OnCompleted(Continuation());
  a->Resume(1);
  EXPECT_FALSE(handle.IsDead());
  // ...so when the second one completes the group, both have finished.
  b->Resume(2);
  EXPECT_EQ(result, 1);
  RoutineBase::ReleaseResumer(a);
  RoutineBase::ReleaseResumer(b);
}

CTask<> AllWithDuplicate(IResumer<int>* gate, size_t* adopted) {
  CTask<int> repeated = ValueOf(gate);
  CTask<int> other = ValueOf(gate);
  CTask<std::vector<int>> group = RoutineBase::WaitForAll(std::vector<CTask<int>>{repeated, other, repeated});
  *adopted = group->Children().size();
  co_await group;
}

TEST_F(CombinatorTest, ATaskGivenTwiceIsAdoptedOnce) {
  auto gate = RoutineBase::GetResumer<int>();
  size_t adopted = 0;
  Manager().Run(AllWithDuplicate(gate.get(), &adopted));
  EXPECT_EQ(adopted, 2u);
  RoutineBase::ReleaseResumer(gate);
}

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
  stopped->Stop();
  EXPECT_TRUE(handle.IsDead()) << "the awaiting body is left waiting for ever";
  EXPECT_EQ(trace, Trace({"stopped start", "other start",
                          "stop: WaitForAll: a task of the group was stopped before it finished"}));
  gate->Resume(1);
  EXPECT_EQ(trace.size(), 3u);
  RoutineBase::ReleaseResumer(gate);
}

CTask<> AllOfStoppedBefore(CTask<int>* stopped) { co_await RoutineBase::WaitForAll(*stopped); }

TEST_F(CombinatorTest, AWaitForAllOfATaskStoppedBeforeItWasGivenFailsAtOnce) {
  auto gate = RoutineBase::GetResumer<int>();
  Trace trace;
  CTask<int> stopped;
  Manager().Run(
      [&]() -> CTask<> {
        stopped = ValueOf(gate.get());
        stopped->Stop();
        return AllOfStoppedBefore(&stopped);
      }(),
      RecordStop(&trace));
  EXPECT_EQ(trace, Trace({"stop: WaitForAll: a task of the group was stopped before it finished"}));
  RoutineBase::ReleaseResumer(gate);
}

// Resumes `gate` (whose waiter is an earlier task of the same group), then finishes at once.
CTask<int> WakeAndFinish(Trace* trace, IResumer<int>* gate) {
  trace->push_back("waker");
  gate->Resume(1);
  co_return 2;
}

CTask<> AllWithAWaker(Trace* trace, IResumer<int>* gate) {
  const std::vector<int> results =
      co_await RoutineBase::WaitForAll(Traced(trace, "sleeper", gate), WakeAndFinish(trace, gate));
  trace->push_back("all = " + std::to_string(results[0]) + "," + std::to_string(results[1]));
}

TEST_F(CombinatorTest, WaitForAllCompletesWhenAnEarlierTaskFinishesWhileTheLastOneIsStarted) {
  auto gate = RoutineBase::GetResumer<int>();
  Trace trace;
  CTaskHandle handle = Manager().Run(AllWithAWaker(&trace, gate.get()));
  EXPECT_EQ(trace, Trace({"sleeper start", "waker", "sleeper end", "all = 1,2"}));
  EXPECT_TRUE(handle.IsDead()) << "the awaiting body was left waiting for ever";
  RoutineBase::ReleaseResumer(gate);
}

}  // namespace
}  // namespace quarle::testing
