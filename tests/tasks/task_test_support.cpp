/*
 * Counts the test process's global allocations and implements the fixture that brackets a task
 * test. SetUp creates the player and the manager and notes how many tasks and boxes are live in
 * the pools; TearDown destroys the player and expects the same counts again. In between, StepUntil
 * drives frames and RecordStop turns stop callbacks into trace text through StopText.
 */
#include "tests/tasks/task_test_support.h"

#include <cstdlib>
#include <new>

#include "shell/mgr.h"

namespace {
long allocations = 0;
}

// Counts every allocation of the process; the zero-allocation tests compare before/after.
void* operator new(std::size_t size) {
  ++allocations;
  // malloc(0) may return null, which would look like exhausted memory here, so an empty request
  // asks for one byte.
  if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
  throw std::bad_alloc();
}
void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }

namespace quarle::testing {

long AllocationCount() { return allocations; }

void TaskTest::SetUp() {
  engine::EngineLog::SetConsole(false);
  player = std::make_unique<engine::Player>();
  taskMgr = CTaskMgr::Create();
  Mgr::Task = taskMgr;
  taskBaseline = RoutineBase::pool.liveCount;
  boxBaseline = RoutineBase::stateMachinePool.liveCount;
}

void TaskTest::TearDown() {
  player.reset();  // destroys CTaskMgr, which stops every root
  EXPECT_EQ(Mgr::Task, nullptr);
  EXPECT_EQ(RoutineBase::pool.liveCount, taskBaseline) << "tasks were not given back to the pool";
  EXPECT_EQ(RoutineBase::stateMachinePool.liveCount, boxBaseline) << "bodies were not given back";
  EXPECT_TRUE(RoutineBase::Current() == nullptr);
  RoutineBase::ClearPools();
  engine::EngineLog::SetConsole(true);
}

bool TaskTest::StepUntil(const std::function<bool()>& done, int budget, float dt) {
  for (int frame = 0; frame < budget && !done(); ++frame) Frame(dt);
  // Asked once more after the loop, so a condition met by the last allowed frame still counts.
  const bool reached = done();
  EXPECT_TRUE(reached) << "not reached within " << budget << " frames";
  return reached;
}

RoutineBase::StopCallback TaskTest::RecordStop(Trace* trace) {
  return [trace](std::exception_ptr error) { trace->push_back("stop: " + StopText(error)); };
}

std::string StopText(const std::exception_ptr& error) {
  // rethrow_exception needs a non-null pointer, so no error is answered first.
  if (!error) return "none";
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "?";
  }
}

}  // namespace quarle::testing
