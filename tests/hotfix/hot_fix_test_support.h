#pragma once
// What the hot-fix host suites share: a player with the managers the host needs (task
// manager, pools, asset front, the host itself), a channel, and the fixture assembly put
// where the chosen source reads it: the development folder ("../Product/ILR/" beside the
// working directory) or real bundles loaded by file:// URL through the asset front.
//
// The CLI runtime starts once per process with options that follow the channel; ctest runs
// each test in its own process, and a test that finds the runtime already running with other
// options (a plain run of the whole binary) is skipped.

#include <gtest/gtest.h>

#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/bundle/asset_bundle_manifest.h"
#include "engine/clr/clr_runtime.h"
#include "engine/clr/clr_value.h"
#include "engine/core/player.h"
#include "engine/log/engine_log.h"
#include "hotfix/ilr_mgr.h"
#include "tests/support/test_support.h"

namespace quarle::testing {

enum class AssemblySource { DevelopmentFolder, Bundle };
const char* SourceName(AssemblySource source);
inline void PrintTo(AssemblySource source, std::ostream* out) { *out << SourceName(source); }

// <build>/tests/fixtures/hotfix: HotFix_Quarle.dll(.mdb), nomain/, noupdate/.
std::filesystem::path HotFixFixtureDir();
std::vector<std::uint8_t> ReadFixture(const std::filesystem::path& path);

struct HostSetup {
  AssemblySource source = AssemblySource::DevelopmentFolder;
  bool production = true;
  std::string variant;             // "" (the full fixture), "nomain", "noupdate"
  std::filesystem::path assembly;  // another assembly instead of the fixture (its .mdb beside it)
  // Development folder: the symbols as "HotFix_Quarle.pdb" (as the host looks first), as the
  // ".dll.mdb" mcs writes, or none; bundles: packed or not.
  enum class Symbols { Pdb, Mdb, None } symbols = Symbols::Pdb;
  bool withAssembly = true;  // false: the assembly file (or its asset) is missing
  // Bundles: the assembly's entry fails its CRC, or the whole bundle is cut short.
  enum class Damage { None, Entry, Bundle } damage = Damage::None;
  engine::ClrExecution execution = engine::ClrExecution::Interpreter;
  // Bundles: more bundles for the manifest, written into the given folder and listed.
  std::function<void(const std::filesystem::path&, std::vector<engine::ManifestBundle>&)> moreBundles;
};

// One call of a fixture method and the text it must give back, a row of a table of cases.
struct CallCase {
  const char* what;
  std::string method;
  std::vector<engine::ClrValue> args;
  std::string outcome;
};

class HotFixTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  void SetUp() override;
  void TearDown() override;

  // Selects the channel and places the assembly. False when the runtime already runs with
  // options this setup cannot have (the caller skips).
  bool Prepare(const HostSetup& setup);
  // Prepare, then Mgr.ILR.Initialize() to its end; fails the test when either does not work.
  bool Load(const HostSetup& setup = {});
  // Mgr.ILR.Initialize() as a root of the task manager, frames until it ends: "" when it
  // finished, else the text of the error that ended it.
  std::string Initialize();

  // Mgr.UI over a "UICanvas" object, its root with the layer node "UIMain" and every screen
  // made from templates that arrive a frame after they are asked for (copies named
  // "<asset>(Clone)"), as bundle reads would.
  void CreateUIRoot();

  // One frame, after the file and bundle I/O started so far is ready to be delivered.
  void Frame(float dt = kFrame);
  bool StepUntil(const std::function<bool()>& done, int budget = 120, float dt = kFrame);

  // A static method of a fixture class; errors reach the test.
  engine::ClrValue Call(const std::string& type, const std::string& method,
                        std::vector<engine::ClrValue> args = {});
  std::string Text(const std::string& type, const std::string& method,
                   std::vector<engine::ClrValue> args = {});
  // Each case's call of a static method of `type`, against its outcome.
  void ExpectOutcomes(const std::string& type, const std::vector<CallCase>& cases);
  // The error a stop callback received, as text.
  static std::string ErrorOf(const std::exception_ptr& error);

  static engine::ClrRuntimeOptions OptionsFor(const HostSetup& setup);

  TempDir game, data, work, bundles;
  std::unique_ptr<engine::Player> player;
  ILRMgr* ilr = nullptr;
  engine::LogCapture log;

 private:
  void PlaceInDevelopmentFolder(const HostSetup& setup, const std::filesystem::path& dll);
  bool PlaceInBundles(const HostSetup& setup, const std::filesystem::path& dll);

  std::filesystem::path savedCwd_;
  std::filesystem::path symbols_;
};

// A suite run in each execution engine (each instance in its own process): SetUp loads the
// fixture with the engine of the parameter, on a production channel.
class HotFixEngineTest : public HotFixTest, public ::testing::WithParamInterface<engine::ClrExecution> {
 protected:
  void SetUp() override;
};

// The two engines and their names, for INSTANTIATE_TEST_SUITE_P.
inline auto BothEngines() {
  return ::testing::Values(engine::ClrExecution::Interpreter, engine::ClrExecution::Jit);
}
inline std::string EngineName(const ::testing::TestParamInfo<engine::ClrExecution>& info) {
  return engine::ClrExecutionName(info.param);
}

}  // namespace quarle::testing
