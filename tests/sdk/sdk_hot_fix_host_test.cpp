// The whole road of a native result: a message to "SDKMgr", its handler, the hot-fix host and
// the interpreted callback, with the host's own test assembly loaded from a development folder.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/android/native_messages.h"
#include "hotfix/ilr_mgr.h"
#include "shell/mgr.h"
#include "tasks/c_task_extension.h"
#include "tasks/c_task_mgr.h"
#include "tests/sdk/sdk_message_cases.h"
#include "tests/sdk/sdk_service_cases.h"
#include "tests/sdk/sdk_test_fixture.h"
#include "tests/support/test_support.h"

namespace quarle::testing {
namespace {

namespace fs = std::filesystem;

class HotFixHostTest : public SdkTest {
 protected:
  HotFixHostTest() : previousDir(fs::current_path()) {
    testing_seams::ReplaceHotFixHost(nullptr);  // the real host this time
    // The development folder is "../Product/ILR/" from the working folder.
    fs::create_directories(dir.Path() / "work");
    fs::create_directories(dir.Path() / "Product" / "ILR");
    fs::copy_file(BuildDir() / "tests" / "fixtures" / "sdk" / "HotFix_Quarle.dll",
                  dir.Path() / "Product" / "ILR" / "HotFix_Quarle.dll");
    fs::current_path(dir.Path() / "work");
    AppSetting::IsRelease = false;
    // A production channel: no symbols, no debugger agent.
    AppSetting::channel = std::make_shared<GameChannel>();
    AppSetting::channel->mode = GameChannel::MODE_PRODUCTION;
    ILRMgr::FrameworkDir = BuildDir() / "app";
    SDKManager::Initilize();
  }
  ~HotFixHostTest() override {
    fs::current_path(previousDir);
    Mgr::ILR = nullptr;
    Mgr::Task = nullptr;
  }

  // Creates the host and loads the assembly; false when the load did not finish.
  bool LoadHost() {
    Mgr::Task = CTaskMgr::Create();
    Mgr::ILR = ILRMgr::Create();
    bool loaded = false;
    CTaskExtension::Run(Mgr::ILR->Initialize(), [&] { loaded = true; });
    // The file is read on the player's I/O thread: frames paced in real time, with a budget
    // of ten seconds instead of a hang should the load never finish.
    for (int frame = 0; frame < 10'000 && !loaded; ++frame) {
      player.Step(0.001f);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return loaded;
  }
  std::string Received() { return Mgr::ILR->Invoke(Mgr::ILR->HotFixClass, "Received").AsString(); }

  TempDir dir;
  fs::path previousDir;
};

// "name(a,b)|name(c)", as the fixture's callbacks record them.
std::string Recorded(const std::vector<HotFixCall>& calls) {
  std::string text;
  for (const HotFixCall& call : calls) {
    if (!text.empty()) text += "|";
    text += call.name + "(";
    for (std::size_t i = 0; i < call.args.size(); ++i) text += (i ? "," : "") + call.args[i];
    text += ")";
  }
  return text;
}

TEST_F(HotFixHostTest, EveryMessageReachesItsInterpretedCallbackWithItsArguments) {
  // Before the host exists results are dropped without a trace.
  engine::NativeMessages::Send("SDKMgr", "OnBuySuccess", "early");
  player.Step(0.02f);
  ASSERT_TRUE(LoadHost()) << AllLines();
  EXPECT_EQ(Received(), "");

  for (const auto* table : {&JsonCases(), &DirectCases()}) {
    for (const MessageCase& c : *table) {
      SCOPED_TRACE(c.label);
      engine::NativeMessages::Send("SDKMgr", c.handler, c.text);
      player.Step(0.02f);
      EXPECT_EQ(Received(), Recorded(c.expected));
    }
  }
  SDKManager::BrellintLoginCallback("j");
  SDKManager::BrellintPaymentCallback("d");
  EXPECT_EQ(Received(), "BrellingLoginCallback(j)|BrellingPayCallback(d)");
  // Every callback was found: a missing one would have been silent, a failing one an error.
  EXPECT_EQ(log.Count("ILRInvokeError:"), 0);
  EXPECT_TRUE(log.Lines(engine::LogType::Error).empty());
}

TEST_F(HotFixHostTest, AdAndTapTapReportsReachTheInterpretedCallbacks) {
  ASSERT_TRUE(LoadHost()) << AllLines();
  CSJSdkMgr::Instance().LoadAd();
  for (const CsjCase& c : CsjListenerCases()) {
    SCOPED_TRACE(c.label);
    engine::NativeMessages::Send(CSJSdkMgr::kListenerObject, c.handler, c.text);
    player.Step(0.02f);
    EXPECT_EQ(Received(), Recorded(c.expected));
  }
  // The login's flag crosses as a managed bool.
  for (const TapLoginCase& c : TapLoginCases()) {
    SCOPED_TRACE(c.label);
    engine::SimulatedDevice::Reset();
    AnswerTapLogin(c);
    TapTapSdkMgr::Instance().TapTapLogin();
    for (int frame = 0; frame < 3; ++frame) player.Step(0.02f);
    EXPECT_EQ(Received(), Recorded(c.expected));
  }
  EXPECT_EQ(log.Count("ILRInvokeError:"), 0);
}

}  // namespace
}  // namespace quarle::testing
