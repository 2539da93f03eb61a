#pragma once
// The CPU time of every thread of the process, for benchmarks whose work runs on worker
// threads too: the benchmark library's CPU column counts the benchmark's own thread only.

#include <benchmark/benchmark.h>

#include <ctime>

namespace quarle::bench {

inline double ProcessCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Counter all_threads_cpu_ms: the process's CPU time per iteration since `startSeconds`.
inline void ReportAllThreadsCpu(benchmark::State& state, double startSeconds) {
  state.counters["all_threads_cpu_ms"] =
      benchmark::Counter((ProcessCpuSeconds() - startSeconds) * 1e3, benchmark::Counter::kAvgIterations);
}

}  // namespace quarle::bench
