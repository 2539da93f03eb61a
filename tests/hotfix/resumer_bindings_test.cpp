// Resumers, custom wait conditions, operations and the groups over sequences, from hot-fix
// code in both execution engines: a body waits on something outside the task tree, which is
// delivered frames later, and the body goes on inside that delivery.

#include <string>

#include "shell/mgr.h"
#include "tasks/tasks.h"
#include "tests/hotfix/hot_fix_test_support.h"

namespace quarle::testing {
namespace {

const char* kCases = "HotFix_Quarle.ResumerCases";

class HotFixResumers : public HotFixEngineTest {};

TEST_P(HotFixResumers, ABodyWaitsOnWhatComesFromOutsideAndGoesOnInsideItsDelivery) {
  const struct {
    const char* name;
    std::string afterBegin;  // trace once the case's root ran up to its first wait
    bool poke;               // the outside event is delivered three frames later
    std::string afterPoke;   // trace right after the delivery, before another frame
    std::string final;       // trace after ten more frames
    std::string error;       // an error line the case ends with ("" for none)
  } cases[] = {
      {"SdkCallback", "asked;", true, "asked;token tok-1;", "asked;token tok-1;", ""},
      {"EarlyResumes", "pending True;idle False;value 2;", true, "pending True;idle False;value 2;waited 3;",
       "pending True;idle False;value 2;waited 3;", ""},
      {"ForeignResumer", "foreign;", false, "", "foreign;",
       "Cannot await a resumer of type HotFix_Quarle.ResumerCases+OwnResumer: only resumers taken from "
       "RoutineBase.GetResumer can be awaited"},
      {"StoppedWaiter", "waits;", true, "waits;pending False;", "waits;pending False;", ""},
      {"GivenBack", "waits;late resume ignored;woken;waits;", false, "",
       "waits;late resume ignored;woken;waits;",
       "the resumer has been given back with RoutineBase.ReleaseResumer"},
      {"CustomYield", "update;test;", false, "", "update;test;test;test;counted;test;at once;", ""},
      {"Operation", "progress 0.5;", true, "progress 0.5;done True 1;done again;",
       "progress 0.5;done True 1;done again;", ""},
      {"Sequences", "", false, "", "all b,a;all of 3;any quick;any of 2;", ""},
      {"OutsideAnyTask", "void waits;", true, "void waits;void woken;", "void waits;void woken;", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Call(kCases, "Reset");
    log.Clear();
    Call(kCases, std::string("Begin") + c.name);
    EXPECT_EQ(Text(kCases, "Trace"), c.afterBegin);
    for (int frame = 0; frame < 3; ++frame) Frame();
    if (c.poke) {
      Call(kCases, std::string("Poke") + c.name);
      EXPECT_EQ(Text(kCases, "Trace"), c.afterPoke);
    }
    for (int frame = 0; frame < 10; ++frame) Frame();
    EXPECT_EQ(Text(kCases, "Trace"), c.final);
    if (c.error.empty()) {
      EXPECT_TRUE(log.Lines(engine::LogType::Error).empty());
    } else {
      EXPECT_EQ(log.Count(c.error), 1);
    }
  }
  // Every case gave its resumers back, except the stopped waiter's and the one that
  // outlived its await outside any task.
  EXPECT_EQ(RoutineBase::resumerPool.liveCount, 2);
}

INSTANTIATE_TEST_SUITE_P(Engines, HotFixResumers, BothEngines(), EngineName);

}  // namespace
}  // namespace quarle::testing
