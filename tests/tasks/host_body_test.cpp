// A body that is not a C++ coroutine, written by hand the way the hot-fix host drives the
// state machines of C# async methods: a resume point, an awaiter slot and builder calls.

#include <stdexcept>

#include "tests/tasks/task_test_support.h"

namespace quarle::testing {
namespace {

using HostBodyTest = TaskTest;

CTask<int> ValueOf(IResumer<int>* resumer) { co_return co_await *resumer; }

CTask<> Sleeper(Trace* trace, IResumer<>* gate) {
  trace->push_back("sleeper start");
  co_await *gate;
  trace->push_back("sleeper end");
}

// Awaits a value, then finishes with value + 1; a negative value is an error. Starts a
// sleeper it never awaits, which its next step must stop.
struct AddOneMachine {
  TaskRoutine<int>* builder;  // not counted: the task owns this box
  IResumer<int>* gate;
  IResumer<>* sleeperGate;
  Trace* trace;
  int resumePoint = -1;
  CTask<int> awaited;

  void Advance() {
    try {
      if (resumePoint == -1) {
        trace->push_back("host start");
        Sleeper(trace, sleeperGate)->Start();
        awaited = ValueOf(gate);
        awaited->GetAwaiter();
        if (!awaited->IsCompleted()) {
          resumePoint = 0;
          builder->AwaitOnCompleted(*awaited);
          return;
        }
      }
      resumePoint = -1;
      const int value = awaited->GetResult();
      awaited = {};
      if (value < 0) throw std::runtime_error("negative value");
      resumePoint = -2;
      builder->SetResult(value + 1);
    } catch (...) {
      resumePoint = -2;
      builder->SetException(std::current_exception());
    }
  }
};

CTask<int> AddOne(IResumer<int>* gate, IResumer<>* sleeperGate, Trace* trace) {
  CTask<int> task = CTask<int>::Create();
  task->Start(AddOneMachine{task.get(), gate, sleeperGate, trace, -1, {}});
  return task;
}

CTask<> AwaitHost(IResumer<int>* gate, IResumer<>* sleeperGate, Trace* trace) {
  const int value = co_await AddOne(gate, sleeperGate, trace);
  trace->push_back("got " + std::to_string(value));
}

TEST_F(HostBodyTest, AHostBodyFollowsTheTreeRulesAndHandsItsResultToTheAwaitingCoroutine) {
  auto gate = RoutineBase::GetResumer<int>();
  auto sleeperGate = RoutineBase::GetResumer();
  Trace trace;
  CTaskHandle handle = Manager().Run(AwaitHost(gate.get(), sleeperGate.get(), &trace));
  EXPECT_EQ(trace, Trace({"host start", "sleeper start"}));
  EXPECT_EQ(RoutineBase::stateMachinePool.liveCount, boxBaseline + 4) << "root, host box, value, sleeper";

  gate->Resume(41);
  sleeperGate->Resume();  // the host's second step stopped the sleeper it never awaited
  EXPECT_EQ(trace, Trace({"host start", "sleeper start", "got 42"}));
  EXPECT_TRUE(handle.IsDead());
  RoutineBase::ReleaseResumer(gate);
  RoutineBase::ReleaseResumer(sleeperGate);
}

TEST_F(HostBodyTest, AnErrorInAHostBodyEndsTheTreeAtTheRootsStopCallback) {
  auto gate = RoutineBase::GetResumer<int>();
  auto sleeperGate = RoutineBase::GetResumer();
  Trace trace;
  Manager().Run(AwaitHost(gate.get(), sleeperGate.get(), &trace), RecordStop(&trace));
  gate->Resume(-1);
  EXPECT_EQ(trace, Trace({"host start", "sleeper start", "stop: negative value"}));
  RoutineBase::ReleaseResumer(gate);
  RoutineBase::ReleaseResumer(sleeperGate);
}

}  // namespace
}  // namespace quarle::testing
