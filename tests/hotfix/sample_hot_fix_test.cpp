// The sample game's hot-fix project (samples/demo/hotfix): its entry point shows the login
// screen through Mgr.UI, and its callbacks log what they receive.

#include <filesystem>
#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "shell/file_utils.h"
#include "tests/hotfix/hot_fix_test_support.h"

namespace quarle::testing {
namespace {

using engine::ClrValue;

// Runs the built sample hot-fix assembly end to end: the tests enter it through the ILR host and
// judge the outcome by the log lines it leaves, the objects found in the scene and the texts it
// returns. The host is prepared with its setup before it is initialized, and the test is skipped
// when the runtime is already running with other options. The UI root is built by the test itself,
// because its presence decides which way StartMain goes.
class SampleHotFix : public HotFixTest {
 protected:
  void SetUp() override {
    HotFixTest::SetUp();
    HostSetup setup;
    setup.assembly = QUARLE_DEMO_HOTFIX_DLL;
    setup.production = false;  // the callbacks log through CLog.Log
    if (!Prepare(setup)) GTEST_SKIP() << "the runtime already runs with other options";
    // Initialize answers with an error text, so an empty string is success and a failure prints
    // its reason.
    ASSERT_EQ(Initialize(), "");
  }
};

TEST_F(SampleHotFix, StartShowsTheLoginScreenAndTheFrameCallsCount) {
  CreateUIRoot();
  ilr->StartMain();
  EXPECT_TRUE(log.Contains("HotFix_Quarle started, TaptapTest001, OWN_TAPTAP"));
  // The screens come up over later frames, so the log line is awaited within a bound and not
  // expected straight after StartMain.
  ASSERT_TRUE(StepUntil([&] { return log.Contains("screen loaded:, LoginUI(Clone), under, UIMain"); }, 10));
  EXPECT_NE(engine::GameObject::Find("UICanvas/UIRoot(Clone)/UIMain/LoginUI(Clone)"), nullptr);
  ASSERT_TRUE(StepUntil([&] { return log.Contains("screens shown"); }, 200));
  EXPECT_TRUE(log.Contains("screen loaded:, TipsUI(Clone), Welcome back!"));
  const engine::GameObject* tips = engine::GameObject::Find("TipsUI(Clone)");
  ASSERT_NE(tips, nullptr);
  const engine::Transform* message = tips->transform()->Find("Box/Message");
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(message->GetComponent<engine::Text>()->text(), "Welcome back!");
  // 600 updates of half a second make the 300 seconds expected below. 0.5 has an exact binary
  // form, so the sum does not drift.
  for (int frame = 0; frame < 600; ++frame) ilr->CallHotFixMainUpdate(0.5f);
  EXPECT_TRUE(log.Contains("hot-fix frames:, 600, seconds:, 300"));
}

TEST_F(SampleHotFix, StartSavesItsNotesThroughFileUtils) {
  const std::filesystem::path dir = data.Path() / "Android" / "SaveTour";
  const std::string note = "channel TaptapTest001\nplatform Android\napi level " +
                           std::to_string(FileUtils::AndroidAPILevel()) + "\n";
  for (const char* files : {"notes/start.txt report.zip report/start.txt",
                            "notes/previous-start.txt notes/start.txt report.zip report/previous-start.txt "
                            "report/start.txt"}) {
    SCOPED_TRACE(files);
    log.Clear();
    ilr->StartMain();
    EXPECT_TRUE(log.Contains(std::string("files saved:, ") + files + ", free space known:, True"));
    EXPECT_EQ(ReadFile(dir / "notes" / "start.txt"), note);
    EXPECT_EQ(ReadFile(dir / "report" / "start.txt"), note);
    EXPECT_GT(std::filesystem::file_size(dir / "report.zip"), 22u) << "more than an empty archive";
  }
  EXPECT_EQ(ReadFile(dir / "notes" / "previous-start.txt"), note);
}

TEST_F(SampleHotFix, WithoutTheUIRootStartLogsWhyNoScreenIsShown) {
  ilr->StartMain();
  EXPECT_TRUE(log.Contains("the UI root is not available: no screen is shown"));
}

TEST_F(SampleHotFix, CallbacksLogWhatTheyReceive) {
  ilr->CallHotFix("pay_success",
                  {ClrValue(R"({"orderId":"GPA.7","productId":"gems_60","purchaseToken":"tok-7"})")});
  ilr->CallHotFix("AdPlayCallBack", {ClrValue("OnAdClose")});
  // The callback takes one or two arguments: with a second one the logged line joins both with a
  // space, as in "OnAdShowFailed 3".
  ilr->CallHotFix("AdPlayCallBack", {ClrValue("OnAdShowFailed"), ClrValue("3")});
  ilr->CallHotFix("TaptapLoginCallBack", {ClrValue(true), ClrValue("token")});
  ilr->Invoke(ilr->HotFixClass, "BackPress");
  // A receipt by its order and product: its token redeems the purchase.
  EXPECT_TRUE(log.Contains("ILRMainCall.pay_success:, order GPA.7, product gems_60"));
  EXPECT_FALSE(log.Contains("tok-7"));
  EXPECT_TRUE(log.Contains("ILRMainCall.AdPlayCallBack:, OnAdClose"));
  EXPECT_TRUE(log.Contains("ILRMainCall.AdPlayCallBack:, OnAdShowFailed 3"));
  EXPECT_TRUE(log.Contains("ILRMainCall.TaptapLoginCallBack:, True token"));
  EXPECT_TRUE(log.Contains("ILRMainCall.BackPress"));
  EXPECT_EQ(ilr->CallHotFixGetLang("title", -1), "Quarle");
  // A key without a text comes back as the key itself, not as an empty string.
  EXPECT_EQ(ilr->CallHotFixGetLang("unknown.key", -1), "unknown.key");
}

}  // namespace
}  // namespace quarle::testing
