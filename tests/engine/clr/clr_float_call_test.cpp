// The cached per-frame call, under the interpreter and the JIT.

#include "engine/clr/clr_float_call.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/clr/clr_error.h"
#include "tests/engine/clr/clr_test_support.h"

namespace quarle::engine {
namespace {

// The tests drive a static managed method through ClrFloatCall and read its effect back with
// ordinary calls, so the cached path is checked against the general one. The managed totals build
// up over a test, which makes the order of the calls matter. Each test runs once per engine.
class ClrFloatCallTest : public testing::HotFixTest {
 protected:
  ClrValue Read(const char* getter) const { return Call(getter, {}); }
};

INSTANTIATE_TEST_SUITE_P(Execution, ClrFloatCallTest, testing::BothEngines(), testing::EngineName);

TEST_P(ClrFloatCallTest, EveryCallReachesUpdateAndAThrowingFrameLeavesTheNextOneWorking) {
  const ClrFloatCall update(hotFix_->main.FindMethod("Update", 1));
  ASSERT_TRUE(update);
  // 0.25 is exact in binary, so four calls add up to exactly 1.0 and no tolerance is needed.
  for (int frame = 0; frame < 4; ++frame) update.Call(0.25f);
  EXPECT_EQ(Read("GetElapsed"), ClrValue(1.0f));
  EXPECT_EQ(Read("GetFrames"), ClrValue(4));

  try {
    update.Call(-1.0f);
    ADD_FAILURE() << "a negative frame time did not throw";
  } catch (const ClrException& e) {
    EXPECT_EQ(e.TypeName(), "System.ArgumentOutOfRangeException");
    EXPECT_NE(e.Message().find("negative frame time"), std::string::npos) << e.Message();
    EXPECT_NE(e.StackTrace().find("HotFix_Quarle.Main.Update"), std::string::npos) << e.StackTrace();
  }
  // The failed call changed neither total: 1.0 + 0.5 gives 1.5, and four frames become five.
  update.Call(0.5f);
  EXPECT_EQ(Read("GetElapsed"), ClrValue(1.5f));
  EXPECT_EQ(Read("GetFrames"), ClrValue(5));
}

TEST_P(ClrFloatCallTest, OnlyAStaticVoidMethodTakingOneFloatIsAccepted) {
  const ClrType counter = hotFix_->domain.FindType("HotFix_Quarle.Counter");
  const ClrMethod unfit[] = {
      hotFix_->main.FindMethod("Version", 0),  // no parameter
      hotFix_->main.FindMethod("Half", 1),     // returns a float
      hotFix_->main.FindMethod("AddOne", 1),   // takes an int
      hotFix_->main.FindMethod("HalfDouble", 1),
      counter.FindMethod("Next", 0),  // instance
      ClrMethod(),
  };
  // The braces matter: ClrFloatCall(method) as a statement would declare a new variable named
  // method and throw nothing.
  for (const ClrMethod& method : unfit) EXPECT_THROW(ClrFloatCall{method}, ClrError) << method.FullName();
  // An empty call can be constructed; it throws only when used.
  EXPECT_THROW(ClrFloatCall().Call(0.1f), ClrError);
}

}  // namespace
}  // namespace quarle::engine
