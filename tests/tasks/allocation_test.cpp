// In steady state an await allocates nothing: tasks, coroutine frames, resumers and the
// manager's lists all come back from their pools.

#include "tests/tasks/task_test_support.h"

namespace quarle::testing {
namespace {

using AllocationTest = TaskTest;

CTask<> Immediate() { co_return; }
CTask<int> Twice(int value) { co_return value * 2; }
CTask<int> ValueOf(IResumer<int>* resumer) { co_return co_await *resumer; }

CTask<> Round(IResumer<>* gate, IResumer<int>* valueGate, int* rounds) {
  for (;;) {
    co_await *gate;
    const int doubled = co_await Twice(3);
    co_await RoutineBase::WaitForAll(Immediate(), Immediate(), Immediate());
    const int first = co_await RoutineBase::WaitForAny(ValueOf(valueGate), Twice(doubled));
    co_await RoutineBase::WaitForNextFrame();
    co_await RoutineBase::WaitForSeconds(0.0f);
    co_await RoutineBase::WaitUntil([first] { return first == 12; });
    ++*rounds;
  }
}

TEST_F(AllocationTest, AnAwaitInSteadyStateAllocatesNothing) {
  auto gate = RoutineBase::GetResumer();
  auto valueGate = RoutineBase::GetResumer<int>();
  int rounds = 0;
  RoutineManager manager;
  manager.Run(Round(gate.get(), valueGate.get(), &rounds));
  auto runRound = [&] {
    gate->Resume();
    manager.Flush();
    manager.Update();
  };
  for (int i = 0; i < 10; ++i) runRound();  // fills the pools and their stacks
  const long before = AllocationCount();
  for (int i = 0; i < 100; ++i) runRound();
  EXPECT_EQ(AllocationCount() - before, 0);
  EXPECT_EQ(rounds, 110);
  manager.StopAll();
  RoutineBase::ReleaseResumer(gate);
  RoutineBase::ReleaseResumer(valueGate);
}

}  // namespace
}  // namespace quarle::testing
