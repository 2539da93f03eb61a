// An error of the hot-fix code's per-frame call reaches the log with the managed exception's
// type, message and stack trace, with files and lines where symbols are loaded.

#include <algorithm>
#include <tuple>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "shell/mgr.h"
#include "tests/hotfix/hot_fix_test_support.h"

namespace quarle::testing {
namespace {

using engine::LogType;

// Forwards each frame to the hot-fix code, as the start-up component does.
class FrameForwarder : public engine::ComponentOf<FrameForwarder> {
 public:
  // Nothing is caught here, so an error of the hot-fix code leaves Update and reaches the engine's
  // frame, whose logging is what the tests look at.
  void Update() override { Mgr::ILR->CallHotFixMainUpdate(engine::Time::deltaTime()); }
};

class FrameCallErrors : public HotFixTest,
                        public ::testing::WithParamInterface<std::tuple<engine::ClrExecution, bool>> {};

TEST_P(FrameCallErrors, AreLoggedWithTheManagedTypeAndStackTraceEveryFrame) {
  const auto [execution, production] = GetParam();
  HostSetup setup;
  setup.execution = execution;
  setup.production = production;
  if (!Prepare(setup)) GTEST_SKIP() << "the runtime already runs with other options";
  ASSERT_EQ(Initialize(), "");
  ilr->StartMain();
  engine::GameObject::Create("forwarder")->AddComponent<FrameForwarder>();
  Frame();
  // Only arms the failure: the call itself returns, and the next frames throw with this text as
  // their message.
  Call("HotFix_Quarle.Main", "FailUpdate", {"no save data"});
  // Drops the lines of the start and of the good frame, so the count below covers the two failing
  // frames alone.
  log.Clear();
  Frame();
  Frame();

  const std::vector<std::string> errors = log.Lines(LogType::Error);
  ASSERT_EQ(errors.size(), 2u) << "one line a frame, and the frames go on";
  for (const std::string& error : errors) {
    // The line break in the prefix shows that the message ends there and the trace follows.
    EXPECT_TRUE(error.starts_with("System.InvalidOperationException: no save data\n")) << error;
    EXPECT_NE(error.find("HotFix_Quarle.Main.CheckSaveData"), std::string::npos) << error;
    EXPECT_NE(error.find("HotFix_Quarle.Main.Update"), std::string::npos) << error;
    // An equality of two conditions: a development run must name the source file and a production
    // run must not.
    EXPECT_EQ(error.find("HotFix_Quarle.cs:") != std::string::npos, !production) << error;
    EXPECT_EQ(error.find("quarle::"), std::string::npos) << error;
  }
  // One start and three updates: the good frame and both failing ones, so a frame is counted
  // before it throws.
  EXPECT_EQ(Text("HotFix_Quarle.Main", "State").substr(0, 4), "1/3/");
}

class RunawayUpdate : public HotFixEngineTest {};

TEST_P(RunawayUpdate, IsAStackOverflowEveryFrameAndTheGameGoesOn) {
  // Must come before the recursion is armed, since here the overflow would end the whole test
  // process and not just this test.
  if (GetParam() == engine::ClrExecution::Interpreter)
    GTEST_SKIP() << "Mono 6.8's interpreter ends the process when the stack runs out (see ClrExecution)";
  ilr->StartMain();
  engine::GameObject::Create("forwarder")->AddComponent<FrameForwarder>();
  Call("HotFix_Quarle.Main", "RecurseInUpdate");
  log.Clear();
  Frame();
  Frame();
  const std::vector<std::string> errors = log.Lines(LogType::Error);
  ASSERT_EQ(errors.size(), 2u);
  for (const std::string& error : errors) {
    // Only the first part of the text is printed on failure, as an overflow's trace is long.
    EXPECT_TRUE(error.starts_with("System.StackOverflowException: ")) << error.substr(0, 200);
    EXPECT_NE(error.find("HotFix_Quarle.Main.Deeper"), std::string::npos) << error.substr(0, 400);
    // 61 line breaks allow 62 lines at most, message included, however deep the recursion went.
    EXPECT_LE(std::count(error.begin(), error.end(), '\n'), 61) << "the trace is kept to its innermost frames";
  }
  // One start and two updates: there is no good frame before the recursion here, and the second
  // frame ran although the first had overflowed.
  EXPECT_EQ(Text("HotFix_Quarle.Main", "State").substr(0, 4), "1/2/");
}

INSTANTIATE_TEST_SUITE_P(Engines, RunawayUpdate, BothEngines(), EngineName);

INSTANTIATE_TEST_SUITE_P(Engines, FrameCallErrors, ::testing::Combine(BothEngines(), ::testing::Bool()),
                         [](const auto& info) {
                           // Test names may hold only letters, digits and underscores, so the flag
                           // becomes a word after the engine's name.
                           return std::string(engine::ClrExecutionName(std::get<0>(info.param))) +
                                  (std::get<1>(info.param) ? "_Production" : "_Development");
                         });

}  // namespace
}  // namespace quarle::testing
