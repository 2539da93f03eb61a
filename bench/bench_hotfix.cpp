// The hot-fix host's calls against direct C++ calls: the per-frame call (CallHotFixMainUpdate),
// a named callback (CallHotFix, looked up by name on every call), and an `async CTask` body
// that awaits one frame, against the same body as a C++ coroutine. The runtime runs one
// execution engine per process, so a run without --clr-execution=... starts itself again for
// the JIT and then measures the interpreter.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bench/bench_clr_modes.h"
#include "bench/bench_hot_fix_host.h"
#include "engine/clr/clr_domain.h"
#include "engine/core/player.h"
#include "engine/log/engine_log.h"
#include "hotfix/hot_fix_tasks.h"
#include "hotfix/ilr_mgr.h"
#include "shell/app_setting.h"
#include "shell/mgr.h"
#include "tasks/error_text.h"
#include "tasks/tasks.h"

extern char** environ;

namespace {

using quarle::CTask;
using quarle::ILRMgr;
using quarle::RoutineBase;
using quarle::RoutineManager;
using quarle::engine::ClrExecution;
using quarle::engine::ClrValue;

float gElapsed = 0;
int gFrames = 0;

__attribute__((noinline)) void NativeUpdate(float deltaTime) {
  gElapsed += deltaTime;
  benchmark::DoNotOptimize(gElapsed);
}

__attribute__((noinline)) void NativePing(const std::string& text) {
  gFrames += static_cast<int>(text.size());
}

quarle::bench::HotFixHost& TheHost() { return quarle::bench::TheHotFixHost(); }

void DirectCall(benchmark::State& state) {
  void (*volatile update)(float) = &NativeUpdate;  // through a pointer, as a resolved method is called
  for (auto _ : state) update(0.016f);
}

void FrameCall(benchmark::State& state) {
  for (auto _ : state) TheHost().ilr->CallHotFixMainUpdate(0.016f);
}

void DirectNamedCall(benchmark::State& state) {
  // The C++ form of a callback by name: a table of functions.
  const std::map<std::string, std::function<void(const std::string&)>> callbacks{{"Ping", &NativePing}};
  const std::string name = "Ping", argument = "receipt";
  for (auto _ : state) callbacks.at(name)(argument);
}

void NamedCallback(benchmark::State& state) {
  const ClrValue argument("receipt");
  for (auto _ : state) TheHost().ilr->CallHotFix("Ping", {argument});
}

// The same callback with its method resolved beforehand: what a named call costs beyond the
// call itself is its look-up.
void ResolvedCallback(benchmark::State& state) {
  const quarle::engine::ClrMethod ping =
      TheHost().ilr->appdomain()->FindType(TheHost().ilr->HotFixClass).FindMethod("Ping", 1);
  const ClrValue argument("receipt");
  for (auto _ : state) ping.Invoke({argument});
}

CTask<void> NativeEveryFrame() {
  while (true) {
    co_await RoutineBase::WaitForNextFrame();
    ++gFrames;
  }
}

// One root that awaits a frame over and over; an iteration is one frame of the pump, which
// resumes the body once.
void AwaitFrame(benchmark::State& state, bool hotFix) {
  RoutineManager manager;
  CTask<void> body = hotFix ? quarle::HotFixTasks::TaskOf(
                                  TheHost().ilr->Invoke("HotFix_Quarle.AsyncCases", "EveryFrame").AsObject())
                            : NativeEveryFrame();
  quarle::CTaskHandle handle = manager.Run(std::move(body));
  quarle::HotFixTasks::ReleaseFloating();
  manager.Flush();
  for (auto _ : state) {
    manager.Update();
    manager.Flush();
  }
  handle.Stop();
  manager.Update();
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<char*> rest;
  const std::optional<ClrExecution> execution = quarle::bench::SelectExecution(argc, argv, rest);
  if (!execution) return 1;

  quarle::engine::EngineLog::SetConsole(false);
  const std::filesystem::path work =
      std::filesystem::temp_directory_path() / ("quarle-bench-hotfix-" + std::to_string(getpid()));
  if (!quarle::bench::LoadHotFixFixture(*execution, work)) return 1;

  const std::string mode = quarle::engine::ClrExecutionName(*execution);
  benchmark::RegisterBenchmark(("DirectCall/" + mode).c_str(), DirectCall);
  benchmark::RegisterBenchmark(("CallHotFixMainUpdate/" + mode).c_str(), FrameCall);
  benchmark::RegisterBenchmark(("DirectNamedCall/" + mode).c_str(), DirectNamedCall);
  benchmark::RegisterBenchmark(("CallHotFix/" + mode).c_str(), NamedCallback);
  benchmark::RegisterBenchmark(("ResolvedCallback/" + mode).c_str(), ResolvedCallback);
  benchmark::RegisterBenchmark(("AwaitFrame/cpp/" + mode).c_str(), AwaitFrame, false);
  benchmark::RegisterBenchmark(("AwaitFrame/hotfix/" + mode).c_str(), AwaitFrame, true);
  int count = static_cast<int>(rest.size());
  benchmark::Initialize(&count, rest.data());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  TheHost().player.reset();
  std::error_code ignored;
  std::filesystem::remove_all(work, ignored);
  return 0;
}
