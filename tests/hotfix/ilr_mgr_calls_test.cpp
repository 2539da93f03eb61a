// The ways into the hot-fix code: the entry call, the frame call, named callbacks, the
// language texts.

#include <stdexcept>

#include "shell/clog.h"
#include "tests/hotfix/hot_fix_test_support.h"

namespace quarle::testing {
namespace {

using engine::ClrValue;
using engine::LogType;

// Drives the hot-fix assembly through the manager's ways in, then checks the state the managed
// side reports and the log lines written on the way. The fixture loads in SetUp, and tests built
// on it return early when the load did not happen. Loading writes log lines of its own, so a test
// that counts lines after a load clears the log just before the call it is about. The last test
// takes the plain fixture, without a load, to pin what the same entries do too early.
class Calls : public HotFixTest {
 protected:
  void SetUp() override {
    HotFixTest::SetUp();
    loaded = Load();
  }
  bool loaded = false;
};

TEST_F(Calls, StartMainWritesItsSystemLineAndCallsTheEntryPointOnce) {
  if (!loaded) return;
  log.Clear();
  ilr->StartMain();
  EXPECT_EQ(log.Count("Call HotFix from dll."), 1);
  EXPECT_TRUE(log.Contains("<color=#FF8000>[SYS:]")) << "a system line, written on production channels too";
  for (int frame = 0; frame < 3; ++frame) ilr->CallHotFixMainUpdate(0.25f);
  // The figures match one start, three frame calls and their summed time, 3 x 0.25 = 0.75.
  // Quarters add up exactly in binary, so the text has no rounding to allow for.
  EXPECT_EQ(Text("HotFix_Quarle.Main", "State"), "1/3/0.75");
}

TEST_F(Calls, AnEntryPointThatThrowsIsLoggedAndTheFramesStillReachTheHotFixCode) {
  if (!loaded) return;
  // The failure is armed before the log is cleared, so the one error counted below comes from
  // StartMain. The text given here has to return as the end of that line.
  Call("HotFix_Quarle.Main", "FailStart", {"no save data"});
  log.Clear();
  EXPECT_NO_THROW(ilr->StartMain());
  const std::vector<std::string> errors = log.Lines(LogType::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_TRUE(errors[0].ends_with("ILRInvokeError:HotFix_Quarle.Main,Start,no save data")) << errors[0];
  EXPECT_FALSE(log.Contains("Main.Start ran"));
  ilr->CallHotFixMainUpdate(0.5f);
  EXPECT_EQ(Text("HotFix_Quarle.Main", "State"), "1/1/0.50");
}

// One call and what it must leave behind. Both expectations describe a single call; the test
// itself works out what a repeat adds.
struct Callback {
  const char* name;
  const char* method;
  std::vector<ClrValue> args;
  const char* received;   // what the callback class saw afterwards
  const char* errorLine;  // the one error line, or "" for none at all
};
inline void PrintTo(const Callback& c, std::ostream* out) { *out << c.name; }

class Callbacks : public Calls, public ::testing::WithParamInterface<Callback> {};

TEST_P(Callbacks, RunOrAreSkippedOrAreLoggedAndTheCallerGoesOn) {
  if (!loaded) return;
  const Callback& c = GetParam();
  log.Clear();
  ilr->CallHotFix(c.method, c.args);
  EXPECT_EQ(Text("HotFix_Quarle.ILRMainCall", "Received"), c.received);
  const std::vector<std::string> errors = log.Lines(LogType::Error);
  if (*c.errorLine == '\0') {
    // The message is evaluated only when the expectation fails, so front() is reached only with an
    // entry present.
    EXPECT_TRUE(log.Entries().empty()) << "nothing is logged; first line: " << log.Entries().front().text;
  } else {
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].ends_with(c.errorLine)) << errors[0];
  }
  // The same call again, now with its method remembered, does and logs the same.
  log.Clear();
  ilr->CallHotFix(c.method, c.args);
  // Received gathers the calls, joined by a bar: "OnFocus" becomes "OnFocus|OnFocus". A row that
  // receives nothing stays empty, without a bar.
  const std::string twice = *c.received == '\0' ? "" : std::string(c.received) + "|" + c.received;
  EXPECT_EQ(Text("HotFix_Quarle.ILRMainCall", "Received"), twice);
  if (*c.errorLine == '\0') {
    EXPECT_TRUE(log.Entries().empty()) << "nothing is logged the second time either";
  } else {
    EXPECT_EQ(log.Lines(LogType::Error).size(), 1u) << "the second failure is logged too";
  }
  // The host stays usable after a failing callback.
  ilr->CallHotFix("BackPress");
  EXPECT_TRUE(Text("HotFix_Quarle.ILRMainCall", "Received").ends_with("BackPress"));
}

// The row's name becomes part of the test name, so it must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(
    Named, Callbacks,
    ::testing::Values(
        Callback{"WithArguments", "pay_success", {ClrValue("R-1")}, "pay_success:R-1", ""},
        Callback{"Lifecycle", "OnFocus", {}, "OnFocus", ""},
        Callback{"MissingMethod", "no_such_callback", {ClrValue("x")}, "", ""},
        // Methods are found by name and number of parameters.
        Callback{"OtherParameterCount", "pay_success", {}, "", ""},
        Callback{"Throwing",
                 "Throwing",
                 {ClrValue("card declined")},
                 "",
                 "ILRInvokeError:HotFix_Quarle.ILRMainCall,Throwing,callback failed: card declined"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Calls, GetLangIsResolvedOnceAndReusesItsArguments) {
  if (!loaded) return;
  EXPECT_FALSE(ilr->getLangMethod);
  EXPECT_EQ(ilr->CallHotFixGetLang("title", -1), "title@-1");
  const engine::ClrMethod first = ilr->getLangMethod;
  ASSERT_TRUE(first);
  EXPECT_EQ(ilr->CallHotFixGetLang("ok", -1), "ok@-1");
  // An equal handle shows that the second call kept the method found by the first.
  EXPECT_EQ(ilr->getLangMethod.Raw(), first.Raw());
  EXPECT_EQ(ilr->getLangparam[0], ClrValue("ok")) << "the shared arguments hold the last call's";
  EXPECT_EQ(Call("HotFix_Quarle.ILRMainCall", "LangCalls"), ClrValue(2));
}

TEST_F(Calls, GetLangWithoutATextIsAnErrorOfTheCaller) {
  if (!loaded) return;
  EXPECT_THROW(ilr->CallHotFixGetLang("absent", -1), std::runtime_error);
  // A failed lookup must not spoil the next one, although the arguments are shared between calls.
  EXPECT_EQ(ilr->CallHotFixGetLang("after", 7), "after@7");
}

TEST_F(HotFixTest, BeforeTheLoadCallbacksFindNothingAndFrameCallsFail) {
  // Focus arrives before the hot-fix code is loaded: nothing to call, nothing to log.
  ilr->Invoke(ilr->HotFixClass, "OnFocus");
  ilr->StartMain();
  EXPECT_EQ(log.Lines(LogType::Error), std::vector<std::string>{});
  EXPECT_THROW(ilr->CallHotFixMainUpdate(kFrame), std::logic_error);
  EXPECT_THROW(ilr->CallHotFixGetLang("title", -1), std::logic_error);
}

}  // namespace
}  // namespace quarle::testing
