// The host's helpers for hot-fix code, on both channel kinds and in both execution engines:
// MethodException with the interpreted stack, CreateInterpreterInstance, the domain, calls by
// name through the host, the stack traces of CLog, and the cross-binding adaptors found by their ILAdapterAttribute.

#include <algorithm>
#include <tuple>

#include "hotfix/cross_binding_adaptors.h"
#include "hotfix/hot_fix_tasks.h"
#include "shell/clog.h"
#include "tests/hotfix/hot_fix_test_support.h"

namespace quarle::testing {
namespace {

using engine::ClrValue;
using engine::LogType;

// Runs methods of the hot-fix side's HostingCases and checks the text they return or the lines
// they leave in the log. Hosting prepares the host for one engine and one channel kind and then
// clears the log, so the tests count only their own lines. Expectations that differ between the
// channel kinds are written in terms of production(). The last test changes which adaptors the
// domain has registered, so its steps depend on their order.
const char* kCases = "HotFix_Quarle.HostingCases";

class Hosting : public HotFixTest,
                public ::testing::WithParamInterface<std::tuple<engine::ClrExecution, bool>> {
 protected:
  void SetUp() override {
    HotFixTest::SetUp();
    HostSetup setup;
    setup.execution = std::get<0>(GetParam());
    setup.production = std::get<1>(GetParam());
    if (!Prepare(setup)) GTEST_SKIP() << "the runtime already runs with other options";
    ASSERT_EQ(Initialize(), "");
    // Initialising writes lines of its own; without this the exact counts in the tests would
    // include them.
    log.Clear();
  }
  bool production() const { return std::get<1>(GetParam()); }
};

TEST_P(Hosting, MethodExceptionReportsFrameworkErrorsWithTheInterpretedStackOnly) {
  Call(kCases, "ReportFrameworkError");
  const std::vector<std::string> errors = log.Lines(LogType::Error);
  ASSERT_EQ(errors.size(), 1u);
  const std::string& line = errors[0];
  const std::string head = "[ILR Error]:the object to instantiate is null or destroyed\t\t";
  // Searched for and not expected at the start, so whatever the log writes before the head does
  // not matter.
  const auto at = line.find(head);
  ASSERT_NE(at, std::string::npos) << line;
  // The stack starts at the hot-fix caller: the reporting code's own frames are left out.
  const std::string stack = line.substr(at + head.size());
  // The two tabs of the head end the message, so the rest must begin with the first stack frame.
  EXPECT_TRUE(stack.starts_with("  at HotFix_Quarle.HostingCases.ReportFrameworkError")) << stack;
  EXPECT_EQ(stack.find("ILRHelper"), std::string::npos) << stack;
  EXPECT_TRUE(line.ends_with("\n"));
  // Both sides are conditions: file names must appear in development runs and must be missing in
  // production runs.
  EXPECT_EQ(stack.find("HostingCases.cs:") != std::string::npos, !production()) << "lines come with symbols";

  log.Clear();
  Call(kCases, "ReportOwnError");
  Call(kCases, "ReportWithoutDomain");
  EXPECT_EQ(log.Lines(LogType::Error), std::vector<std::string>{})
      << "an error of the hot-fix code's own, or a call without a domain, writes nothing";
  EXPECT_EQ(Text(kCases, "StackOfAnotherThread"),
            "only the stack of the calling thread's interpreter can be read");
}

TEST_P(Hosting, InstancesAreMadeByTypeAndTheDomainIsTheHotFixOne) {
  EXPECT_EQ(Text(kCases, "Create"), "Made 1 0 MissingMethodException")
      << "a private parameterless constructor runs; a type without one is refused";
  EXPECT_EQ(Text(kCases, "Domain"), "HotFix_Quarle True");
}

TEST_P(Hosting, StackTracesOfHotFixCodeAreWrittenWhateverTheLogSwitch) {
  // The switch starts off in production and on in development. The two traced lines below must be
  // written either way, so the production runs are the ones that show it is passed over.
  EXPECT_EQ(CLog::isShowLog, !production());
  Call(kCases, "TraceLines");
  const auto traced = [&](LogType type, const std::string& text) {
    const auto& entries = log.Entries();
    return std::find_if(entries.begin(), entries.end(), [&](const auto& entry) {
             // The text has to be the whole first line, with a trace after it that names the
             // calling method; the same text without a trace would not match.
             return entry.type == type && entry.text.starts_with(text + "\n") &&
                    entry.text.find("HotFix_Quarle.HostingCases.TraceLines") != std::string::npos;
           }) != entries.end();
  };
  EXPECT_TRUE(traced(LogType::Info, "info with trace"));
  EXPECT_TRUE(traced(LogType::Error, "error with trace"));
}

TEST_P(Hosting, HotFixCodeCallsItsOwnMethodsByNameThroughTheHost) {
  // GetLang without a text is an error of the caller.
  EXPECT_EQ(Text(kCases, "CallsByName"),
            std::string("5 True title@-1 InvalidOperationException ") + (production() ? "True" : "False"));
  // Reads what the calls by name in CallsByName left behind, so it has to come after that call.
  EXPECT_EQ(Text("HotFix_Quarle.ILRMainCall", "Received"), "pay_success:R-7");
  const std::vector<std::string> errors = log.Lines(LogType::Error);
  ASSERT_EQ(errors.size(), 1u) << "a missing callback is skipped, a failing one logged";
  // The line ends with the class, the method and the exception's message, parted by commas.
  EXPECT_TRUE(errors[0].ends_with("ILRInvokeError:HotFix_Quarle.ILRMainCall,Throwing,callback failed: by name"))
      << errors[0];
  // The opposite of the value each run starts with: a production run ends with the log on and a
  // development run with it off.
  EXPECT_EQ(CLog::isShowLog, production()) << "SetIsDebug switched the log";
}

TEST_P(Hosting, AdaptorsAreRegisteredFromTheirMarksAndTheTaskLibraryNeedsTheStateMachineOne) {
  engine::ClrDomain& domain = *ilr->appdomain();
  const auto* stateMachine =
      CrossBindingAdaptors::For(domain.Raw(), "System.Runtime.CompilerServices.IAsyncStateMachine");
  // For gives null when the domain has no adaptor for an interface. The entry is read here, before
  // the Register call below replaces the domain's adaptors.
  ASSERT_NE(stateMachine, nullptr);
  EXPECT_EQ(stateMachine->adaptorClass, "IAsyncStateMachineClassInheritanceAdaptor");
  EXPECT_EQ(stateMachine->adaptorName, "IAsyncStateMachineAdaptor");
  ASSERT_NE(CrossBindingAdaptors::For(domain.Raw(), "System.IDisposable"), nullptr);
  EXPECT_EQ(log.Lines(LogType::Warning), std::vector<std::string>{})
      << "the framework's marks are all adaptors";

  // The rules, on the fixture's marked classes: only marked CrossBindingAdaptor classes with a
  // parameterless constructor and a native adaptor object for their interface.
  const auto& registered = CrossBindingAdaptors::Register(domain, ilr->HotFixAssembly());
  // One class passes all the rules. The call has replaced the domain's adaptors and not added to
  // them, which is why the state-machine one is gone when StartAsync is tried below.
  ASSERT_EQ(registered.size(), 1u);
  EXPECT_EQ(registered[0].adaptorClass, "HotFix_Quarle.DisposableAdaptorOfTheGame");
  const std::vector<std::string> warnings = log.Lines(LogType::Warning);
  const auto warned = [&](const std::string& text) {
    // Compares whole lines, so a warning with the right class but another reason does not count.
    return std::any_of(warnings.begin(), warnings.end(), [&](const std::string& w) { return w == text; });
  };
  const std::string prefix = "the cross-binding adaptor HotFix_Quarle.";
  EXPECT_TRUE(warned(prefix + "MarkedButNoAdaptor is not registered: it is not a CrossBindingAdaptor"));
  EXPECT_TRUE(warned(
      prefix + "AdaptorWithoutDefaultConstructor is not registered: it has no parameterless constructor"));
  EXPECT_TRUE(warned(
      prefix +
      "AdaptorOfAnUnknownObject is not registered: this host has no adaptor object IComparableAdaptor"));
  EXPECT_TRUE(
      warned(prefix +
             "AdaptorOfTheWrongInterface is not registered: its adaptor object IDisposableAdaptor forwards "
             "System.IDisposable, not System.IComparable"));
  // The four warnings checked above are the only ones, so no other class was refused.
  EXPECT_EQ(warnings.size(), 4u) << "an unmarked subclass is not looked at";

  // Without the state-machine adaptor, hot-fix async methods are refused when they start.
  const std::string refused = Text(kCases, "StartAsync");
  // The refusal names the interface that lacks an adaptor, and it comes back as text from the
  // call, so the domain can still be used afterwards.
  EXPECT_NE(refused.find("no cross-binding adaptor is registered for "
                         "System.Runtime.CompilerServices.IAsyncStateMachine in this hot-fix domain"),
            std::string::npos)
      << refused;
  // Registers from the domain's first assembly, which brings the state-machine adaptor back: the
  // same StartAsync that was just refused now starts.
  CrossBindingAdaptors::Register(domain, domain.Assemblies()[0]);
  EXPECT_EQ(Text(kCases, "StartAsync"), "started");
  // StartAsync has left a task that this test does not await, so it is released here and not
  // carried past the test.
  HotFixTasks::ReleaseFloating();
}

// Two engines by two channel kinds, so each test runs four times.
INSTANTIATE_TEST_SUITE_P(EnginesAndChannels, Hosting,
                         ::testing::Combine(::testing::Values(engine::ClrExecution::Interpreter,
                                                              engine::ClrExecution::Jit),
                                            ::testing::Bool()),
                         [](const auto& info) {
                           return std::string(engine::ClrExecutionName(std::get<0>(info.param))) +
                                  (std::get<1>(info.param) ? "_Production" : "_Development");
                         });

}  // namespace
}  // namespace quarle::testing
