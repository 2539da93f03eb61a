#pragma once
// Shared by the task suites: a fixture with a player and the task manager, a frame budget,
// a lifetime counter and an allocation counter.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/player.h"
#include "engine/log/engine_log.h"
#include "tasks/tasks.h"

namespace quarle::testing {

// Counts live instances, to show when a coroutine frame (which holds its parameters and
// locals) is destroyed.
struct Counted {
  Counted() { ++constructed; }
  Counted(const Counted&) { ++constructed; }
  Counted(Counted&&) noexcept { ++constructed; }
  Counted& operator=(const Counted&) = default;
  ~Counted() { ++destroyed; }
  static int Alive() { return constructed - destroyed; }
  static inline int constructed = 0;
  static inline int destroyed = 0;
};

// Number of global operator new calls so far in this process.
long AllocationCount();

using Trace = std::vector<std::string>;

// A player with CTaskMgr as Mgr::Task, the engine log captured, and a check at the end that
// every task and every body box went back to its pool.
class TaskTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  RoutineManager& Manager() { return taskMgr->Manager(); }
  void Frame(float dt = 1.0f / 60.0f) { player->Step(dt); }
  // Steps frames until `done` holds; false (and the test fails) when `budget` frames were
  // not enough, so a broken wait cannot hang the suite.
  bool StepUntil(const std::function<bool()>& done, int budget = 120, float dt = 1.0f / 60.0f);
  // A stop callback that records every call, with the error text or "none".
  RoutineBase::StopCallback RecordStop(Trace* trace);

  // For helpers outside the fixture.
 public:
  RoutineBase::StopCallback RecordStopFor(Trace* trace) { return RecordStop(trace); }
  bool StepUntilFor(const std::function<bool()>& done) { return StepUntil(done); }

 protected:
  std::unique_ptr<engine::Player> player;
  CTaskMgr* taskMgr = nullptr;
  engine::LogCapture log;
  int taskBaseline = 0;
  int boxBaseline = 0;
};

// What a stop callback received, as text.
std::string StopText(const std::exception_ptr& error);

}  // namespace quarle::testing
