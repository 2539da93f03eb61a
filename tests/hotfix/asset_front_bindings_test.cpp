// The asset front's removed loads from hot-fix code, in both execution engines: the awaited
// task fails at once with the native load's own message, which ends the hot-fix task's tree
// as any failed child does (the awaiting body is not resumed).

#include <exception>
#include <functional>
#include <string>

#include "assets/assetbundle_mgr.h"
#include "hotfix/hot_fix_tasks.h"
#include "shell/mgr.h"
#include "tasks/tasks.h"
#include "tests/hotfix/hot_fix_test_support.h"

namespace quarle::testing {
namespace {

const char* kCases = "HotFix_Quarle.FrontCases";

class HotFixAssetFront : public HotFixEngineTest {
 protected:
  void SetUp() override {
    HotFixEngineTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    Mgr::Assetbundle = AssetbundleMgr::Create();
  }

  // Runs `task` as a root until it stops: the text of its error, "" when it completed.
  std::string Outcome(CTask<void> task) {
    bool stopped = false;
    std::string error;
    Mgr::Task->Run(std::move(task), [&](std::exception_ptr e) {
      stopped = true;
      if (e) error = ErrorOf(e);
    });
    EXPECT_TRUE(StepUntil([&] { return stopped; }, 5));
    return error;
  }
};

CTask<void> NativeAtlasLoad() { co_await Mgr::Assetbundle->LoadSpriteAtlas("UIAtlas/Common", false); }

TEST_P(HotFixAssetFront, RemovedLoadsFailWithTheNativeMessage) {
  const struct {
    const char* method;
    std::function<CTask<void>()> native;
  } cases[] = {
      {"TryLoadScene", [] { return Mgr::Assetbundle->LoadScene("Main", true, {}); }},
      {"TryLoadSpriteAtlas", [] { return NativeAtlasLoad(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.method);
    const std::string native = Outcome(c.native());
    ASSERT_NE(native, "");
    EXPECT_EQ(Outcome(HotFixTasks::TaskOf(Call(kCases, c.method).AsObject())), native);
    EXPECT_EQ(Text(kCases, "Result"), "") << "the body went on after the failed load";
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, HotFixAssetFront, BothEngines(), EngineName);

}  // namespace
}  // namespace quarle::testing
