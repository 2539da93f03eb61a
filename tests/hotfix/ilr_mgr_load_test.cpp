// Loading the hot-fix assembly from both sources on both kinds of channel, and the loads
// that fail.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <tuple>

#include "assets/asset_bundle_manager.h"
#include "engine/io/file_io.h"
#include "engine/io/player_prefs.h"
#include "shell/app_setting.h"
#include "shell/clog.h"
#include "shell/log.h"
#include "tests/hotfix/hot_fix_test_support.h"
#include "tests/support/process_sockets.h"

namespace quarle::testing {
namespace {

using engine::LogType;

// Loads the hot-fix assembly from the development folder and from bundles, on and off production,
// and checks what each load leaves behind: symbols, debugger port, log switches and error texts.
// Most tests fill a HostSetup, pass it to Prepare and only then call Initialize, which returns an
// empty text on success. Prepare can turn a setup down when the runtime already runs with other
// options, and the test is then skipped. Failing loads share one body, which also checks that the
// entry call stays quiet afterwards.
bool AcceptsOnLoopback(std::uint16_t port) {
  // The agent's listener thread may still be starting.
  for (int attempt = 0; attempt < 50; ++attempt) {
    // Each attempt takes a new socket, because the state of a socket after a failed connect is
    // unspecified. It is closed before the result is looked at, so neither outcome leaks a
    // descriptor.
    const int probe = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool connected = connect(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    close(probe);
    if (connected) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
  }
  return false;
}

// Looks for the exact name in the bundle manager's static list, so callers must spell it as it is
// stored there: lower case, with the full extension.
bool Requested(const std::string& bundle) {
  const auto& started = AssetBundleManager::loadedAssetBundles;
  return std::find(started.begin(), started.end(), bundle) != started.end();
}

class SourceAndChannel : public HotFixTest,
                         public ::testing::WithParamInterface<std::tuple<AssemblySource, bool>> {};

TEST_P(SourceAndChannel, LoadsWithTheSymbolsDebuggerAndLogSwitchesOfTheChannel) {
  const auto [source, production] = GetParam();
  HostSetup setup;
  setup.source = source;
  setup.production = production;
  // The skip returns from the test body, so nothing below runs against a host that was not
  // prepared.
  if (!Prepare(setup)) GTEST_SKIP() << "the runtime already runs with other options";
  ASSERT_EQ(Initialize(), "");

  // Symbols and the debugger agent only off production.
  EXPECT_EQ(ilr->HotFixAssembly().HasSymbols(), !production);
  EXPECT_EQ(engine::ClrRuntime::Options(), OptionsFor(setup));
  if (source == AssemblySource::Bundle) {
    EXPECT_TRUE(Requested("data/hotfix/hotfix_quarle.bytes.brund3d"));
    // On production the symbol bundle must not even be requested; a load that fetched it and then
    // ignored it would fail here.
    EXPECT_EQ(Requested("data/hotfix/hotfix_quarle_pdb.bytes.brund3d"), !production);
  }
  if (!production) {
    EXPECT_TRUE(AcceptsOnLoopback(ILRMgr::DebuggerPort));
  } else {
    // Asked of this process's own sockets: another test's agent may listen on the port.
    EXPECT_TRUE(SocketsOnPort(ILRMgr::DebuggerPort).empty()) << "a production run opens no debugger port";
  }

  // The log switches, and the log viewer's stored switch (read back from the file).
  EXPECT_EQ(CLog::isShowLog, !production);
  EXPECT_EQ(Log::GetLevel(), production ? Log::Level::WARN : Log::Level::ALL);
  const std::vector<std::string> info = log.Lines(LogType::Info);
  // Whole lines are compared, and exactly one must match, so a switch reported twice fails as well
  // as one not reported.
  EXPECT_EQ(std::count(info.begin(), info.end(),
                       production ? "是否启用调试:否(并且不显示日志)" : "是否启用调试:是"),
            1);
  engine::PlayerPrefs::Reload();
  // The default of -1 tells a key that was never stored from a stored 0 or 1.
  EXPECT_EQ(engine::PlayerPrefs::GetInt(ILRMgr::LogViewerSwitchKey, -1), production ? 0 : 1);

  // The hot-fix code logs under the same switches; its stack traces carry lines with symbols.
  log.Clear();
  Call("HotFix_Quarle.ShellCases", "Logs");
  // The plain line follows the channel's switch, while the error line has to appear on both kinds
  // of channel.
  EXPECT_EQ(log.Contains("hot-fix log line"), !production);
  EXPECT_TRUE(log.Contains("hot-fix error line"));
  const auto traced = std::find_if(log.Entries().begin(), log.Entries().end(),
                                   [](const auto& entry) { return entry.text.starts_with("traced line\n"); });
  // Ends the test when no entry was found, since the iterator is dereferenced below.
  ASSERT_NE(traced, log.Entries().end()) << "a hot-fix stack trace is written on every channel";
  EXPECT_NE(traced->text.find("ShellCases.Logs"), std::string::npos) << traced->text;
  // The method name is in the trace on every channel, but the source file followed by a colon only
  // where symbols were loaded.
  EXPECT_EQ(traced->text.find("HotFix_Quarle.cs:") != std::string::npos, !production) << traced->text;
}

// Two sources combined with false and true make four tests, and the suffix keeps the two channels
// of one source apart.
INSTANTIATE_TEST_SUITE_P(Hosts, SourceAndChannel,
                         ::testing::Combine(::testing::Values(AssemblySource::DevelopmentFolder,
                                                              AssemblySource::Bundle),
                                            ::testing::Bool()),
                         [](const auto& info) {
                           return std::string(SourceName(std::get<0>(info.param))) +
                                  (std::get<1>(info.param) ? "_Production" : "_Development");
                         });

struct FailedLoad {
  const char* name;
  HostSetup setup;
  const char* error;   // a part of the error that ends Initialize
  const char* logged;  // a part of an error line written on the way, or ""
};
inline void PrintTo(const FailedLoad& c, std::ostream* out) { *out << c.name; }

class FailedLoads : public HotFixTest, public ::testing::WithParamInterface<FailedLoad> {};

TEST_P(FailedLoads, EndInitializeWithAnErrorAndLeaveNothingToCall) {
  const FailedLoad& c = GetParam();
  if (!Prepare(c.setup)) GTEST_SKIP() << "the runtime already runs with other options";
  const std::string error = Initialize();
  EXPECT_NE(error.find(c.error), std::string::npos) << error;
  const std::vector<std::string> errors = log.Lines(LogType::Error);
  // An empty text makes no demand on the log: the NoEntryClass row does not claim that no error
  // line was written.
  if (*c.logged != '\0') {
    EXPECT_TRUE(
        std::any_of(errors.begin(), errors.end(),
                    [&](const std::string& line) { return line.find(c.logged) != std::string::npos; }))
        << "no error line with " << c.logged;
  }
  // Nothing was started, and the entry call finds nothing to call.
  log.Clear();
  ilr->StartMain();
  EXPECT_EQ(log.Lines(LogType::Error), std::vector<std::string>{});
}

// Keeps the defaults of HostSetup except for the source and the absent assembly, so the load fails
// for that reason alone.
HostSetup Missing(AssemblySource source) {
  HostSetup setup;
  setup.source = source;
  setup.withAssembly = false;
  return setup;
}

HostSetup Damaged(HostSetup::Damage damage) {
  HostSetup setup;
  setup.source = AssemblySource::Bundle;
  setup.damage = damage;
  return setup;
}

// The fixture assembly with its metadata root's signature broken, in a folder of its own.
HostSetup DamagedImage(AssemblySource source) {
  static TempDir folder;
  const std::filesystem::path dll = folder.Path() / (std::string(SourceName(source)) + ".dll");
  std::vector<std::uint8_t> bytes = ReadFixture(HotFixFixtureDir() / "HotFix_Quarle.dll");
  const std::string root = "BSJB";
  const auto at = std::search(bytes.begin(), bytes.end(), root.begin(), root.end());
  if (at != bytes.end()) *at = 'X';
  engine::FileIO::WriteAtomic(dll, bytes);
  HostSetup setup;
  setup.source = source;
  setup.assembly = dll;
  setup.symbols = HostSetup::Symbols::None;
  return setup;
}

// Selects another build of the assembly by name: "nomain" lacks the entry class, and "noupdate"
// has one without the frame method.
HostSetup Variant(const char* variant) {
  HostSetup setup;
  setup.variant = variant;
  return setup;
}

INSTANTIATE_TEST_SUITE_P(
    Loads, FailedLoads,
    ::testing::Values(
        // The loader's error with the path, then the empty image is refused.
        FailedLoad{"FileMissing", Missing(AssemblySource::DevelopmentFolder), "no bytes",
                   "/Product/ILR/HotFix_Quarle.dll"},
        FailedLoad{
            "AssetMissing", Missing(AssemblySource::Bundle),
            "the hot-fix asset HotFix_Quarle is missing from its bundle Data/HotFix/HotFix_Quarle.bytes",
            "加载资源失败:data/hotfix/hotfix_quarle.bytes.brund3d  AssName:HotFix_Quarle"},
        // A bundle whose assembly does not read back is damaged, not missing.
        FailedLoad{"AssetDamaged", Damaged(HostSetup::Damage::Entry),
                   "the hot-fix asset HotFix_Quarle of its bundle Data/HotFix/HotFix_Quarle.bytes is damaged",
                   "is damaged"},
        FailedLoad{"BundleDamaged", Damaged(HostSetup::Damage::Bundle),
                   "the hot-fix bundle Data/HotFix/HotFix_Quarle.bytes is damaged: ", ""},
        // Mono is never handed an image whose metadata does not hold together.
        FailedLoad{"ImageDamagedInTheFolder", DamagedImage(AssemblySource::DevelopmentFolder),
                   "cannot load assembly HotFix_Quarle.dll: the image is damaged (the metadata root has no "
                   "BSJB signature)",
                   ""},
        FailedLoad{"ImageDamagedInTheBundle", DamagedImage(AssemblySource::Bundle),
                   "cannot load assembly HotFix_Quarle.dll: the image is damaged (the metadata root has no "
                   "BSJB signature)",
                   ""},
        FailedLoad{"NoEntryClass", Variant("nomain"),
                   "HotFix_Quarle.Main is missing from the hot-fix assembly", ""}),
    [](const auto& info) { return std::string(info.param.name); });

struct SymbolFile {
  const char* name;
  HostSetup::Symbols symbols;
  bool loaded;
};
inline void PrintTo(const SymbolFile& c, std::ostream* out) { *out << c.name; }

class SymbolFiles : public HotFixTest, public ::testing::WithParamInterface<SymbolFile> {};

TEST_P(SymbolFiles, AreReadFromTheDevelopmentFolderAndTheirAbsenceIsLoggedOnly) {
  HostSetup setup;
  // Set explicitly because symbols are loaded only off production; on a production channel every
  // row would report none.
  setup.production = false;
  setup.symbols = GetParam().symbols;
  if (!Prepare(setup)) GTEST_SKIP() << "the runtime already runs with other options";
  ASSERT_EQ(Initialize(), "");
  EXPECT_EQ(ilr->HotFixAssembly().HasSymbols(), GetParam().loaded);
  const std::string missing = " URL:" + AppSetting::ILRCodeDir() + "HotFix_Quarle.pdb";
  // The line searched for names the pdb in every row. It is due once in the None row and not at
  // all in the Mdb row, where the other symbol format satisfies the load.
  EXPECT_EQ(log.Count(missing), GetParam().loaded ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Development, SymbolFiles,
                         ::testing::Values(SymbolFile{"Pdb", HostSetup::Symbols::Pdb, true},
                                           SymbolFile{"MdbBesideTheAssembly", HostSetup::Symbols::Mdb, true},
                                           SymbolFile{"None", HostSetup::Symbols::None, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HotFixTest, AnEntryClassWithoutUpdateLoadsButEveryFrameCallFails) {
  if (!Load(Variant("noupdate"))) return;
  // The second round shows that a failed lookup is not remembered as a success: it must end in the
  // same error as the first.
  for (int frame = 0; frame < 2; ++frame) {
    try {
      ilr->CallHotFixMainUpdate(kFrame);
      // Reached only if the call returned. By default a recorded failure does not throw, so the
      // handler below is not entered for it.
      ADD_FAILURE() << "the frame call did not fail";
    } catch (const std::exception& e) {
      EXPECT_STREQ(e.what(), "HotFix_Quarle.Main has no Update method with one parameter");
    }
  }
  ilr->StartMain();
  // The entry point still runs, and neither of the two failed frame calls has counted a frame or
  // added time.
  EXPECT_EQ(Text("HotFix_Quarle.Main", "State"), "1/0/0.00");
}

}  // namespace
}  // namespace quarle::testing
