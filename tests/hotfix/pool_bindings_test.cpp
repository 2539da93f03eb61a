// A scene-object pool driven from hot-fix code through SceneObjectPool's own members, in both
// execution engines: copies come and go as the native pool hands them, and every pool failure
// is its log line only, never an exception in hot-fix code.

#include <string>
#include <vector>

#include "assets/pool_mgr.h"
#include "engine/clr/clr_error.h"
#include "shell/mgr.h"
#include "tests/hotfix/hot_fix_test_support.h"

namespace quarle::testing {
namespace {

using engine::ClrValue;
using engine::LogType;

const char* kCases = "HotFix_Quarle.PoolCases";

class HotFixPools : public HotFixEngineTest {};

struct Step {
  const char* what;
  std::string method;
  std::vector<ClrValue> args;
  std::string result;
  std::size_t idle;     // copies idle in the native pool afterwards
  std::string logLine;  // written exactly once so far ("" for none)
};

TEST_P(HotFixPools, MembersActOnTheNativePoolAndFailuresOnlyLog) {
  const std::vector<Step> steps = {
      {"a pool of one", "Create", {}, "gems 1", 1, ""},
      {"the idle copy", "Next", {}, "Gem(Clone) True __PoolRoot__ 1", 0, ""},
      {"a new copy within maxSize", "Next", {}, "Gem(Clone) True __PoolRoot__ 2", 0, ""},
      {"a copy past maxSize", "Next", {}, "Gem(Clone) True __PoolRoot__ 3", 0,
       "No object available & cannot grow pool: gems"},
      {"back under its own name", "ReturnAs", {"gems"}, "Gem(Clone) False __PoolRoot__", 1, ""},
      {"another name leaves it", "ReturnAs", {"coins"}, "Gem(Clone) False __PoolRoot__", 1,
       "Trying to add object to incorrect pool gems "},
      {"no object under its own name", "ReturnNull", {"gems"}, "returned", 1, ""},
      {"no object under an unknown pool", "ReleaseNull", {"nopool"}, "released", 1,
       "No pool available with name: nopool"},
      {"a destroyed object under an unknown pool", "ReleaseDestroyed", {"lost"}, "released", 1,
       "No pool available with name: lost"},
      {"a destroyed object into the pool", "ReleaseDestroyed", {"gems"}, "released", 1, ""},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    std::string result;
    try {
      result = Text(kCases, step.method, step.args);
    } catch (const engine::ClrException& e) {
      result = e.TypeName() + ": " + e.Message();
    }
    EXPECT_EQ(result, step.result);
    ASSERT_NE(Mgr::PoolMgr->GetPool("gems"), nullptr);
    EXPECT_EQ(Mgr::PoolMgr->GetPool("gems")->availableObjStack.size(), step.idle);
    if (!step.logLine.empty()) {
      EXPECT_EQ(log.Count(step.logLine), 1) << step.logLine;
    }
  }
  EXPECT_EQ(log.Count("No object available & cannot grow pool: "), 1);
  EXPECT_EQ(log.Count("Trying to add object to incorrect pool "), 1);
}

// Type-keyed pools and a pool made with SceneObjectPool's constructor, from hot-fix code.
TEST_P(HotFixPools, TypeKeyedPoolsAndAPoolOfTheGamesOwn) {
  const char* kTyped = "HotFix_Quarle.TypedPoolCases";
  const char* kTwice = "Internal error. Trying to destroy object that is already released to pool.";
  const struct {
    const char* what;
    const char* method;
    std::string result;
    int twiceLines;  // the double-release line so far
  } steps[] = {
      {"no pool for the type", "NoPool", "True True", 0},
      {"a pool keyed by the simple name", "Create", "True True", 0},
      {"released twice in a row", "ReleaseTwice", "2/0/2 gets 0 releases 2", 1},
      {"taken out", "TakeOut", "True 2/1/1 gets 1 releases 2", 1},
      {"an empty pool raises", "Empty", "InvalidOperationException", 1},
      {"a generic type's key", "Generic", "True True", 1},
      {"a pool of the game's own", "Own", "coins 2 OwnRoot 2 Coin(Clone) True OwnRoot False True", 1},
      {"the task library's pools", "LibraryPools", "True True 2/0 1/0 True Shape 2/0", 1},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    EXPECT_EQ(Text(kTyped, step.method), step.result);
    EXPECT_EQ(log.Count(kTwice), step.twiceLines);
  }
  EXPECT_EQ(Mgr::PoolMgr->GetPool("coins"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Engines, HotFixPools, BothEngines(), EngineName);

}  // namespace
}  // namespace quarle::testing
