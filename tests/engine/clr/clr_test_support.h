#pragma once
// Shared set-up of the CLI host tests. The runtime starts once per process with fixed
// options; ctest runs every test in its own process, so each test names the options it
// needs and is skipped when the process already runs with others (a plain run of the
// whole binary).

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/clr/clr_delegate.h"
#include "engine/clr/clr_domain.h"
#include "engine/clr/clr_runtime.h"

namespace quarle::engine::testing {

// <build>/tests/fixtures/clr: ClrLib.dll, HotFix_Quarle.dll(.mdb), changed/HotFix_Quarle.dll.
std::filesystem::path ClrFixtureDir();
std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path);

// Symbols on, so stack traces carry lines.
ClrRuntimeOptions TestOptions(ClrExecution execution = ClrExecution::Interpreter);
// Binds HotFix_Quarle.Native's internal calls (kept until the start if it has not happened).
void RegisterTestNatives();
// Registers the fixture's internal calls, configures and starts the runtime. False when
// it already runs with other options.
bool StartRuntime(const ClrRuntimeOptions& options);

// The delegate that HotFix_Quarle.Native.Keep last handed to C++.
std::optional<ClrDelegate>& KeptDelegate();

struct HotFix {
  ClrDomain domain;
  ClrAssembly assembly;
  ClrType main;
};
// A new domain with the fixture assembly loaded from bytes; references resolve in the
// fixture folder.
HotFix LoadHotFix(bool withSymbols = true,
                  const std::filesystem::path& dll = ClrFixtureDir() / "HotFix_Quarle.dll");

// A test run once under each engine, with the fixture loaded into a fresh domain.
class HotFixTest : public ::testing::TestWithParam<ClrExecution> {
 protected:
  void SetUp() override;
  // A static method of HotFix_Quarle.Main found by name and argument count.
  ClrValue Call(const char* method, std::vector<ClrValue> args) const;

  std::optional<HotFix> hotFix_;
};

inline auto BothEngines() { return ::testing::Values(ClrExecution::Interpreter, ClrExecution::Jit); }
inline std::string EngineName(const ::testing::TestParamInfo<ClrExecution>& info) {
  return ClrExecutionName(info.param);
}

}  // namespace quarle::engine::testing

namespace quarle::engine {
// Test names read "interpreter" and "JIT" instead of the enum's bytes.
inline void PrintTo(ClrExecution execution, std::ostream* out) { *out << ClrExecutionName(execution); }
}  // namespace quarle::engine
