// Loading assemblies from bytes: symbols, broken images, references, and a changed
// assembly of the same name in a second domain.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/clr/clr_error.h"
#include "engine/clr/clr_symbol_file.h"
#include "engine/log/engine_log.h"
#include "tests/engine/clr/clr_test_support.h"
#include "tests/support/test_support.h"

namespace quarle::engine {
namespace {

using testing::ClrFixtureDir;
using testing::LoadHotFix;
using testing::ReadBytes;
using testing::StartRuntime;
using testing::TestOptions;

// Calls Main.Throw with one argument and gives the managed stack trace. If nothing is thrown, the
// placeholder comes back; it lacks the method name that the tests look for, so their failure
// message shows it.
std::string ThrowTrace(const ClrType& main) {
  try {
    main.FindMethod("Throw", 1).Invoke({"x"});
  } catch (const ClrException& e) {
    return e.StackTrace();
  }
  return "(no exception)";
}

TEST(ClrLoadTest, SymbolsGiveStackTracesWithFilesAndLines) {
  if (!StartRuntime(TestOptions())) GTEST_SKIP() << "runtime already runs with other options";
  for (const bool withSymbols : {true, false}) {
    auto hotFix = LoadHotFix(withSymbols);
    EXPECT_EQ(hotFix.assembly.HasSymbols(), withSymbols);
    const std::string trace = ThrowTrace(hotFix.main);
    EXPECT_NE(trace.find("HotFix_Quarle.Main.Throw"), std::string::npos) << trace;
    // Comparing two bools checks both directions: with symbols the source file must appear in the
    // trace, and without them it must be absent.
    EXPECT_EQ(trace.find("HotFix_Quarle.cs:") != std::string::npos, withSymbols) << trace;
  }
  // From a file, the .mdb beside it is taken.
  ClrDomain domain = ClrDomain::Create("FromFile", ClrFixtureDir());
  ClrAssembly assembly = domain.LoadAssemblyFile(ClrFixtureDir() / "HotFix_Quarle.dll");
  EXPECT_TRUE(assembly.HasSymbols());
  EXPECT_NE(ThrowTrace(assembly.FindType("HotFix_Quarle.Main")).find("HotFix_Quarle.cs:"), std::string::npos);
}

// The fixture's symbols with `change` applied.
std::vector<std::uint8_t> Damaged(const std::function<void(std::vector<std::uint8_t>&)>& change) {
  // The file is read anew on each call, so one case's damage does not carry over into the next.
  std::vector<std::uint8_t> symbols = ReadBytes(ClrFixtureDir() / "HotFix_Quarle.dll.mdb");
  change(symbols);
  return symbols;
}

// XOR with a nonzero mask is sure to change the byte: 0x01 turns 0x10 into 0x11. An offset past
// the end throws from at() instead of writing outside the vector. The values are captured by copy
// because the lambda outlives this call.
std::function<void(std::vector<std::uint8_t>&)> Flip(std::size_t at, std::uint8_t bits) {
  return [=](std::vector<std::uint8_t>& b) { b.at(at) ^= bits; };
}

// Without the min, a size above the file's length would make resize pad it with zero bytes instead
// of cutting it.
std::function<void(std::vector<std::uint8_t>&)> Keep(std::size_t size) {
  return [=](std::vector<std::uint8_t>& b) { b.resize(std::min(size, b.size())); };
}

TEST(ClrLoadTest, UnsoundSymbolsAreLeftOutWithAWarningAndTheAssemblyStillRuns) {
  if (!StartRuntime(TestOptions())) GTEST_SKIP() << "runtime already runs with other options";
  const std::vector<std::uint8_t> dll = ReadBytes(ClrFixtureDir() / "HotFix_Quarle.dll");
  const std::size_t size = ReadBytes(ClrFixtureDir() / "HotFix_Quarle.dll.mdb").size();
  // The offset table starts at 8 + 8 + 16 = 32. Flip(32 + 40 + 3, 0x40) hits byte 75, the top byte
  // of the number at 72, and so shifts it by 0x40000000. Flip(32 + 36 + 1, 0x10) hits the second
  // byte of the number at 68, a change of 4096. Flip(20, 0x01) lies in the id at bytes 16 to 31
  // and leaves the tables whole, so a different warning is expected. Keep(20) ends four bytes into
  // the id.
  struct Case {
    const char* what;
    std::vector<std::uint8_t> symbols;
    const char* warning;
  };
  // The header: magic (8 bytes), version (8), the assembly's id (16), then the offset table
  // (20 numbers: sizes, counts and offsets of the tables).
  const Case cases[] = {
      {"half copied", Damaged(Keep(size / 2)), "not sound"},
      {"header only", Damaged(Keep(20)), "not sound"},
      {"method table moved", Damaged(Flip(32 + 40 + 3, 0x40)), "not sound"},
      {"method count raised", Damaged(Flip(32 + 36 + 1, 0x10)), "not sound"},
      {"another assembly's", Damaged(Flip(20, 0x01)), "do not match"},
      {"no symbol file at all", std::vector<std::uint8_t>(size, 0x5a), "not sound"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Declared inside the loop, so a warning logged by an earlier case cannot satisfy this one.
    LogCapture log;
    // Each case needs its own domain, because a second HotFix_Quarle is refused in a domain that
    // already holds one.
    ClrDomain domain = ClrDomain::Create(c.what, ClrFixtureDir());
    ClrAssembly assembly = domain.LoadAssembly("HotFix_Quarle.dll", dll, c.symbols);
    EXPECT_FALSE(assembly.HasSymbols());
    const auto warnings = log.Lines(LogType::Warning);
    // The last warning is printed only on failure; back() on an empty vector would be undefined,
    // hence the check.
    EXPECT_TRUE(log.Contains(c.warning)) << (warnings.empty() ? "no warning" : warnings.back());
    const std::string trace = ThrowTrace(assembly.FindType("HotFix_Quarle.Main"));
    // The method name comes from the assembly's own metadata and survives the loss of the symbols;
    // only the file and line depend on them.
    EXPECT_NE(trace.find("HotFix_Quarle.Main.Throw"), std::string::npos) << trace;
    EXPECT_EQ(trace.find("HotFix_Quarle.cs:"), std::string::npos) << trace;
  }
}

TEST(ClrLoadTest, SymbolsWithOneByteChangedAreRefusedOrReadSafely) {
  if (!StartRuntime(TestOptions())) GTEST_SKIP() << "runtime already runs with other options";
  const std::vector<std::uint8_t> dll = ReadBytes(ClrFixtureDir() / "HotFix_Quarle.dll");
  const std::vector<std::uint8_t> good = ReadBytes(ClrFixtureDir() / "HotFix_Quarle.dll.mdb");
  // Every byte of the header and the tables after the data section, every third byte of the
  // data section (its streams and names); what the check lets through must read safely.
  std::uint32_t dataStart, dataSize;
  // Bytes 36 and 40 are the second and third numbers of the offset table that starts at 32. They
  // are copied out with memcpy because the vector holds plain bytes, not aligned integers.
  std::memcpy(&dataStart, good.data() + 36, 4);
  std::memcpy(&dataSize, good.data() + 40, 4);
  int refused = 0, loaded = 0;
  for (std::size_t at = 0; at < good.size(); ++at) {
    // With dataStart 100 and dataSize 10, offsets 100, 103, 106 and 109 are tried and the rest of
    // that section is skipped. Offsets outside the section are all tried.
    if (at >= dataStart && at < dataStart + dataSize && (at - dataStart) % 3 != 0) continue;
    const std::vector<std::uint8_t> symbols = Damaged(Flip(at, 0xff));
    // A true result from Check means the symbols were refused, so there is nothing to load for
    // this offset.
    if (ClrSymbolFile::Check(symbols)) {
      ++refused;
      continue;
    }
    ++loaded;
    LogCapture log;
    ClrDomain domain = ClrDomain::Create("Flip" + std::to_string(at), ClrFixtureDir());
    ClrAssembly assembly = domain.LoadAssembly("HotFix_Quarle.dll", dll, symbols);
    const std::string trace = ThrowTrace(assembly.FindType("HotFix_Quarle.Main"));
    // What the trace says about files and lines is left open, since the changed byte may lie in
    // just that data. The method name must still be there, and the first offset that fails ends
    // the test and is named.
    ASSERT_NE(trace.find("HotFix_Quarle.Main.Throw"), std::string::npos) << "byte " << at << ": " << trace;
  }
  // Both counts must be above zero; otherwise a check that refuses everything, or one that accepts
  // everything, would pass the loop.
  EXPECT_GT(refused, 0);
  EXPECT_GT(loaded, 0);
}

TEST(ClrLoadTest, SymbolsAreIgnoredWithAWarningWhenTheRuntimeKeepsNone) {
  ClrRuntimeOptions options = TestOptions();
  // Has to be set before StartRuntime, because the options are fixed from the start on.
  options.symbols = false;
  if (!StartRuntime(options)) GTEST_SKIP() << "runtime already runs with other options";
  LogCapture log;
  auto hotFix = LoadHotFix(/*withSymbols=*/true);
  EXPECT_FALSE(hotFix.assembly.HasSymbols());
  EXPECT_TRUE(log.Contains("symbols of HotFix_Quarle.dll ignored"));
  EXPECT_EQ(ThrowTrace(hotFix.main).find("HotFix_Quarle.cs:"), std::string::npos);
}

TEST(ClrLoadTest, BytesThatAreNoAssemblyAreAClrErrorAndTheDomainStaysUsable) {
  if (!StartRuntime(TestOptions())) GTEST_SKIP() << "runtime already runs with other options";
  const std::vector<std::uint8_t> good = ReadBytes(ClrFixtureDir() / "HotFix_Quarle.dll");
  const std::string text = "not an assembly";
  // Three kinds of bad input: no bytes, 15 bytes of text, and the first 300 bytes of the real
  // assembly, which begin like a proper image.
  const std::vector<std::vector<std::uint8_t>> bad = {
      {}, {text.begin(), text.end()}, {good.begin(), good.begin() + 300},  // a truncated image
  };
  // One domain takes all three failed loads and then the good one, which shows that a failed load
  // does not leave the name taken.
  ClrDomain domain = ClrDomain::Create("Broken", ClrFixtureDir());
  for (const auto& bytes : bad) {
    try {
      domain.LoadAssembly("HotFix_Quarle.dll", bytes);
      ADD_FAILURE() << bytes.size() << " bytes were loaded";
    } catch (const ClrError& e) {
      EXPECT_NE(std::string(e.what()).find("cannot load assembly HotFix_Quarle.dll"), std::string::npos)
          << e.what();
    }
  }
  ClrAssembly assembly = domain.LoadAssembly("HotFix_Quarle.dll", good);
  EXPECT_EQ(assembly.FindType("HotFix_Quarle.Main").FindMethod("Version", 0).Invoke(), ClrValue(1));
  EXPECT_THROW(domain.LoadAssemblyFile(ClrFixtureDir() / "Missing.dll"), ClrError);
}

TEST(ClrLoadTest, ReferencesResolveFromTheReferenceFolderOrFromAPreloadedAssembly) {
  if (!StartRuntime(TestOptions())) GTEST_SKIP() << "runtime already runs with other options";
  const std::vector<std::uint8_t> hotFix = ReadBytes(ClrFixtureDir() / "HotFix_Quarle.dll");
  // An empty folder as the reference folder, so that ClrLib cannot be found there by the two later
  // domains.
  quarle::testing::TempDir empty;

  ClrDomain beside = ClrDomain::Create("Beside", ClrFixtureDir());
  EXPECT_EQ(beside.LoadAssembly("HotFix_Quarle.dll", hotFix)
                .FindType("HotFix_Quarle.Main")
                .FindMethod("UseLib", 1)
                .Invoke({5}),
            ClrValue(11));

  ClrDomain preloaded = ClrDomain::Create("Preloaded", empty.Path());
  // With the reference folder empty, the ClrLib loaded here is the only one that UseLib's
  // reference can resolve to.
  preloaded.LoadAssemblyFile(ClrFixtureDir() / "ClrLib.dll");
  ClrType main = preloaded.LoadAssembly("HotFix_Quarle.dll", hotFix).FindType("HotFix_Quarle.Main");
  EXPECT_EQ(main.FindMethod("UseLib", 1).Invoke({5}), ClrValue(11));
  EXPECT_TRUE(preloaded.FindType("ClrLib"));  // types of the global namespace, as the framework's are
  EXPECT_EQ(preloaded.Assemblies().size(), 2u);

  ClrDomain missing = ClrDomain::Create("Missing", empty.Path());
  // Loading and finding the type succeed without ClrLib; the missing reference shows only when
  // UseLib is invoked.
  ClrType lonely = missing.LoadAssembly("HotFix_Quarle.dll", hotFix).FindType("HotFix_Quarle.Main");
  try {
    lonely.FindMethod("UseLib", 1).Invoke({5});
    ADD_FAILURE() << "a missing reference went unnoticed";
  } catch (const ClrException& e) {
    EXPECT_EQ(e.TypeName(), "System.IO.FileNotFoundException");
    EXPECT_NE(e.Message().find("ClrLib"), std::string::npos) << e.Message();
  }
  // A failed reference harms only the code that needs it: Version still runs in the same domain.
  EXPECT_EQ(lonely.FindMethod("Version", 0).Invoke(), ClrValue(1));
}

TEST(ClrLoadTest, ASecondDomainRunsAChangedAssemblyOfTheSameNameWithItsOwnStatics) {
  if (!StartRuntime(TestOptions())) GTEST_SKIP() << "runtime already runs with other options";
  auto first = LoadHotFix();
  // Symbols are off here because LoadHotFix would otherwise read an .mdb beside the changed
  // assembly, and the fixture folder has none there.
  auto second = LoadHotFix(/*withSymbols=*/false, ClrFixtureDir() / "changed" / "HotFix_Quarle.dll");
  EXPECT_EQ(first.main.FindMethod("Version", 0).Invoke(), ClrValue(1));
  EXPECT_EQ(second.main.FindMethod("Version", 0).Invoke(), ClrValue(2));
  // LoadHotFix gives both domains the same name, so they are told apart by id.
  EXPECT_NE(first.domain.Id(), second.domain.Id());

  // One Update call raises the frame count of the first domain to 1. The second stays at 0, which
  // shows that the statics are not shared.
  first.main.FindMethod("Update", 1).Invoke({0.5f});
  EXPECT_EQ(first.main.FindMethod("GetFrames", 0).Invoke(), ClrValue(1));
  EXPECT_EQ(second.main.FindMethod("GetFrames", 0).Invoke(), ClrValue(0));
  EXPECT_EQ(first.main.FindMethod("Version", 0).Invoke(), ClrValue(1));

  // In the same domain Mono would hand back the first assembly; that is refused.
  try {
    first.domain.LoadAssemblyFile(ClrFixtureDir() / "changed" / "HotFix_Quarle.dll");
    ADD_FAILURE() << "a second HotFix_Quarle was loaded into the same domain";
  } catch (const ClrError& e) {
    EXPECT_NE(std::string(e.what()).find("already loaded"), std::string::npos) << e.what();
  }
  // The refused load must leave the assembly that was there before in use, so Version is still 1
  // and not 2.
  EXPECT_EQ(first.main.FindMethod("Version", 0).Invoke(), ClrValue(1));
}

}  // namespace
}  // namespace quarle::engine
