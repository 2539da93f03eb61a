// The per-frame call into managed code against a direct C++ call, and a named static call
// with one string argument (looked up by name on every call, through the domain's memory of
// the methods it found, as the hot-fix callbacks are) against the same call resolved. The runtime runs one
// execution engine per process, so a run without
// --clr-execution=... starts itself again for the JIT and then measures the interpreter.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "bench/bench_clr_modes.h"
#include "engine/clr/clr_domain.h"
#include "engine/clr/clr_float_call.h"
#include "engine/clr/clr_runtime.h"
#include "engine/log/engine_log.h"

extern char** environ;

namespace {

using quarle::engine::ClrDomain;
using quarle::engine::ClrExecution;
using quarle::engine::ClrFloatCall;
using quarle::engine::ClrType;
using quarle::engine::ClrValue;

float gElapsed = 0;

__attribute__((noinline)) void NativeUpdate(float deltaTime) {
  gElapsed += deltaTime;
  benchmark::DoNotOptimize(gElapsed);
}

struct Loaded {
  ClrDomain domain;
  ClrType main;
};

std::optional<Loaded>& HotFix() {
  static std::optional<Loaded> loaded;
  return loaded;
}

void DirectCall(benchmark::State& state) {
  void (*volatile update)(float) = &NativeUpdate;  // called through a pointer, as a thunk is
  for (auto _ : state) update(0.016f);
}

void FrameCall(benchmark::State& state) {
  const ClrFloatCall update(HotFix()->main.FindMethod("Update", 1));
  for (auto _ : state) update.Call(0.016f);
}

void NamedStringCall(benchmark::State& state) {
  const ClrValue argument("player");
  for (auto _ : state) {
    ClrValue result = HotFix()->domain.FindMethod("HotFix_Quarle.Main", "Greet", 1).Invoke({argument});
    benchmark::DoNotOptimize(result);
  }
}

void ResolvedStringCall(benchmark::State& state) {
  const auto greet = HotFix()->main.FindMethod("Greet", 1);
  const ClrValue argument("player");
  for (auto _ : state) {
    ClrValue result = greet.Invoke({argument});
    benchmark::DoNotOptimize(result);
  }
}

// Runs this program again with the JIT and waits for it.
}  // namespace

int main(int argc, char** argv) {
  std::vector<char*> rest;
  const std::optional<ClrExecution> execution = quarle::bench::SelectExecution(argc, argv, rest);
  if (!execution) return 1;

  quarle::engine::EngineLog::SetConsole(false);
  const std::filesystem::path fixtures = ClrDomain::ExecutableDir() / ".." / "tests" / "fixtures" / "clr";
  if (!std::filesystem::exists(fixtures / "HotFix_Quarle.dll")) {
    std::fprintf(stderr, "missing %s: build the target quarle_clr_fixtures first\n", fixtures.c_str());
    return 1;
  }
  quarle::engine::ClrRuntimeOptions options;
  options.execution = *execution;
  quarle::engine::ClrRuntime::Configure(options);
  ClrDomain domain = ClrDomain::Create("Bench", fixtures);
  ClrType main = domain.LoadAssemblyFile(fixtures / "HotFix_Quarle.dll").FindType("HotFix_Quarle.Main");
  HotFix().emplace(Loaded{std::move(domain), main});

  const std::string mode = quarle::engine::ClrExecutionName(*execution);
  benchmark::RegisterBenchmark(("DirectCall/" + mode).c_str(), DirectCall);
  benchmark::RegisterBenchmark(("FrameCall/" + mode).c_str(), FrameCall);
  benchmark::RegisterBenchmark(("NamedStringCall/" + mode).c_str(), NamedStringCall);
  benchmark::RegisterBenchmark(("ResolvedStringCall/" + mode).c_str(), ResolvedStringCall);
  int count = static_cast<int>(rest.size());
  benchmark::Initialize(&count, rest.data());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
