// Cost of the task library against two baselines: a plain virtual call and a bare C++20
// coroutine resume (no pooling, no tree). Every task benchmark reports allocs_per_op, the
// global operator new calls per operation in steady state (after a warm-up that fills the
// pools), which must be 0.

#include <benchmark/benchmark.h>

#include <array>
#include <coroutine>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "tasks/tasks.h"

namespace {
long allocations = 0;
}

// Counts every allocation of the process. GCC pairs the inlined malloc/free of these
// replacements with new/delete expressions and warns; the pairing is right by construction.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  ++allocations;
  if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
  throw std::bad_alloc();
}
void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
#pragma GCC diagnostic pop

namespace quarle {
namespace {

void SetAllocsPerOp(benchmark::State& state, long allocs, double opsPerIteration = 1.0) {
  const double ops = static_cast<double>(state.iterations()) * opsPerIteration;
  state.counters["allocs_per_op"] = ops > 0 ? static_cast<double>(allocs) / ops : 0.0;
}

// --- Baselines -------------------------------------------------------------------------

struct Shape {
  virtual ~Shape() = default;
  virtual int Area(int side) const = 0;
};
struct Square final : Shape {
  int Area(int side) const override { return side * side; }
};

void BM_Baseline_VirtualCall(benchmark::State& state) {
  std::unique_ptr<Shape> shape = std::make_unique<Square>();
  Shape* target = shape.get();
  int side = 3;
  const long before = allocations;
  for (auto _ : state) {
    benchmark::DoNotOptimize(target);
    benchmark::DoNotOptimize(target->Area(side));
  }
  SetAllocsPerOp(state, allocations - before);
}
BENCHMARK(BM_Baseline_VirtualCall);

// The smallest resumable coroutine: resumed once per operation, suspends again at once.
struct Bare {
  struct promise_type {
    Bare get_return_object() { return Bare{std::coroutine_handle<promise_type>::from_promise(*this)}; }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  std::coroutine_handle<promise_type> handle;
};

Bare BareLoop(long* counter) {
  for (;;) {
    ++*counter;
    co_await std::suspend_always{};
  }
}

void BM_Baseline_BareCoroutineResume(benchmark::State& state) {
  long counter = 0;
  Bare bare = BareLoop(&counter);
  const long before = allocations;
  for (auto _ : state) bare.handle.resume();
  SetAllocsPerOp(state, allocations - before);
  benchmark::DoNotOptimize(counter);
  bare.handle.destroy();
}
BENCHMARK(BM_Baseline_BareCoroutineResume);

// --- Tasks -----------------------------------------------------------------------------

CTask<> Immediate() { co_return; }

// A body that awaits in a loop only sweeps its finished children when it suspends; it
// suspends on `gate` once every kBatch operations, and that resume is part of the cost.
constexpr int kBatch = 64;
constexpr int kWarmUp = 4 * kBatch;

template <typename Operation>
CTask<> InBodyLoop(benchmark::State& state, IResumer<>* gate, long* allocs, Operation operation) {
  int n = 0;
  for (int i = 0; i < kWarmUp; ++i) {
    co_await operation();
    if (++n == kBatch) {
      n = 0;
      co_await *gate;
    }
  }
  const long before = allocations;
  for (auto _ : state) {
    co_await operation();
    if (++n == kBatch) {
      n = 0;
      co_await *gate;
    }
  }
  *allocs = allocations - before;
}

template <typename Operation>
void RunInBody(benchmark::State& state, Operation operation) {
  RoutineManager manager;
  auto gate = RoutineBase::GetResumer();
  long allocs = 0;
  CTaskHandle handle = manager.Run(InBodyLoop(state, gate.get(), &allocs, operation));
  while (!handle.IsDead()) gate->Resume();
  SetAllocsPerOp(state, allocs);
  manager.Update();
  RoutineBase::ReleaseResumer(gate);
}

void BM_Task_AwaitImmediateChild(benchmark::State& state) {
  RunInBody(state, [] { return Immediate(); });
}
BENCHMARK(BM_Task_AwaitImmediateChild);

// The await alone: a task that finished before (Continue), awaited again and again by name.
// The body never suspends, so it collects no children to sweep.
CTask<> AwaitFinishedLoop(benchmark::State& state, long* allocs) {
  CTask<> finished = RoutineBase::Continue();
  for (int i = 0; i < kWarmUp; ++i) co_await finished;
  const long before = allocations;
  for (auto _ : state) co_await finished;
  *allocs = allocations - before;
}

void BM_Task_AwaitFinishedTask(benchmark::State& state) {
  RoutineManager manager;
  long allocs = 0;
  manager.Run(AwaitFinishedLoop(state, &allocs));
  SetAllocsPerOp(state, allocs);
  manager.Update();
}
BENCHMARK(BM_Task_AwaitFinishedTask);

// An already finished task taken for each await (what a method returns for a result it
// has at hand): the take from the pool and the give-back at the sweep included.
void BM_Task_AwaitContinue(benchmark::State& state) {
  RunInBody(state, [] { return RoutineBase::Continue(); });
}
BENCHMARK(BM_Task_AwaitContinue);

void BM_Task_WaitForAll16(benchmark::State& state) {
  RunInBody(state, [] {
    std::array<CTask<>, 16> members;
    for (auto& member : members) member = Immediate();
    return RoutineBase::WaitForAll(members);
  });
}
BENCHMARK(BM_Task_WaitForAll16);

CTask<> AwaitForever(IResumer<>* resumer) {
  for (;;) co_await *resumer;
}

void BM_Task_ResumerRoundTrip(benchmark::State& state) {
  RoutineManager manager;
  auto resumer = RoutineBase::GetResumer();
  CTaskHandle handle = manager.Run(AwaitForever(resumer.get()));
  for (int i = 0; i < kWarmUp; ++i) resumer->Resume();
  const long before = allocations;
  for (auto _ : state) resumer->Resume();
  SetAllocsPerOp(state, allocations - before);
  handle.Stop();
  manager.Update();
  RoutineBase::ReleaseResumer(resumer);
}
BENCHMARK(BM_Task_ResumerRoundTrip);

CTask<> NextFrameForever() {
  for (;;) co_await RoutineBase::WaitForNextFrame();
}

// One frame of the pump (Flush, then Update) with `waiters` roots each waiting a frame.
void PumpFrames(benchmark::State& state, int waiters) {
  RoutineManager manager;
  for (int i = 0; i < waiters; ++i) manager.Run(NextFrameForever());
  for (int i = 0; i < 8; ++i) {
    manager.Flush();
    manager.Update();
  }
  const long before = allocations;
  for (auto _ : state) {
    manager.Flush();
    manager.Update();
  }
  SetAllocsPerOp(state, allocations - before, waiters);
  // Time per waiter (the frame's time divided by the waiters it resumed).
  state.counters["per_waiter"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * waiters,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  manager.StopAll();
  manager.Flush();
  manager.Update();
}

void BM_Task_WaitForNextFrame(benchmark::State& state) { PumpFrames(state, 1); }
BENCHMARK(BM_Task_WaitForNextFrame);

void BM_Task_PumpFrame10000Waiters(benchmark::State& state) { PumpFrames(state, 10000); }
BENCHMARK(BM_Task_PumpFrame10000Waiters);

}  // namespace
}  // namespace quarle
