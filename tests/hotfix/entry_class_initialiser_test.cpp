// The entry class's type initialiser runs with the entry point, in a domain the host has
// prepared, and its failure is logged with the exception it threw and where.

#include <algorithm>
#include <tuple>

#include "tests/hotfix/hot_fix_test_support.h"

namespace quarle::testing {
namespace {

using engine::LogType;

struct Initialiser {
  const char* name;
  const char* variant;
  // Parts of the entry call's one error line (its inner exception and where it was thrown),
  // or none when the initialiser works.
  std::vector<const char*> startError;
  const char* updateError;  // a part of the frame call's error, or "" when it works
};
inline void PrintTo(const Initialiser& c, std::ostream* out) { *out << c.name; }

class EntryClassInitialiser
    : public HotFixTest,
      public ::testing::WithParamInterface<std::tuple<Initialiser, engine::ClrExecution>> {};

std::ptrdiff_t IndexOf(const engine::LogCapture& log, const std::string& fragment) {
  const auto& entries = log.Entries();
  const auto at = std::find_if(entries.begin(), entries.end(), [&](const auto& entry) {
    return entry.text.find(fragment) != std::string::npos;
  });
  return at == entries.end() ? -1 : at - entries.begin();
}

TEST_P(EntryClassInitialiser, RunsOnlyWithTheEntryPointAndItsFailureIsLoggedWithItsCause) {
  const auto& [c, execution] = GetParam();
  HostSetup setup;
  setup.variant = c.variant;
  setup.execution = execution;
  if (!Prepare(setup)) GTEST_SKIP() << "the runtime already runs with other options";
  ASSERT_EQ(Initialize(), "");
  EXPECT_FALSE(log.Contains("Main type initialiser ran")) << "hot-fix code ran during the load";
  EXPECT_EQ(log.Lines(LogType::Error), std::vector<std::string>{});

  ilr->StartMain();
  const std::vector<std::string> errors = log.Lines(LogType::Error);
  if (c.startError.empty()) {
    EXPECT_EQ(errors, std::vector<std::string>{});
    // After the host's set-up line and with the entry point, once.
    const std::ptrdiff_t ran = IndexOf(log, "Main type initialiser ran");
    EXPECT_GT(ran, IndexOf(log, "是否启用调试:"));
    EXPECT_GT(ran, IndexOf(log, "Call HotFix from dll."));
  } else {
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("ILRInvokeError:HotFix_Quarle.Main,Start,"), std::string::npos) << errors[0];
    for (const char* part : c.startError) EXPECT_NE(errors[0].find(part), std::string::npos) << errors[0];
  }

  for (int frame = 0; frame < 2; ++frame) {
    Frame();
    try {
      ilr->CallHotFixMainUpdate(kFrame);
      EXPECT_EQ(*c.updateError, '\0') << "the frame call worked";
    } catch (const std::exception& e) {
      EXPECT_NE(std::string(e.what()).find(c.updateError), std::string::npos) << e.what();
      EXPECT_EQ(std::string(e.what()).find("no native entry"), std::string::npos) << e.what();
    }
  }
  // The task the initialiser started went on with the frames.
  EXPECT_EQ(log.Contains("Main warm-up task resumed"), c.startError.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Variants, EntryClassInitialiser,
    ::testing::Combine(
        ::testing::Values(
            Initialiser{"StartsATask", "init", {}, ""},
            Initialiser{"Throws",
                        "initthrows",
                        {"The type initializer for 'HotFix_Quarle.Main' threw an exception.",
                         "System.InvalidOperationException: static set-up failed", "HotFix_Quarle.Main..cctor"},
                        "The type initializer for 'HotFix_Quarle.Main' threw an exception."}),
        BothEngines()),
    [](const auto& info) {
      return std::string(std::get<0>(info.param).name) + "_" + engine::ClrExecutionName(std::get<1>(info.param));
    });

}  // namespace
}  // namespace quarle::testing
