#pragma once
// The main of a benchmark program that registers its benchmarks itself: runs them with a
// default count of repetitions, so that medians are reported, unless the command line gives
// its own (the last --benchmark_repetitions wins).

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace quarle::bench {

inline int RunBenchmarks(int argc, char** argv, int repetitions) {
  std::string flag = "--benchmark_repetitions=" + std::to_string(repetitions);
  std::vector<char*> args{argv[0], flag.data()};
  args.insert(args.end(), argv + 1, argv + argc);
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace quarle::bench
