// The maker's SDK: its Java calls, the payment request, manifest metadata, and its results
// reaching the hot-fix code through "SDKMgr".

#include <gtest/gtest.h>

#include "engine/android/java_call_log.h"
#include "sdk/sdk_services.h"
#include "shell/edition_seam.h"
#include "tests/sdk/sdk_test_fixture.h"

namespace quarle::testing {
namespace {

using engine::JavaArgs;
using engine::JavaCallLog;
using engine::SimulatedDevice;

constexpr const char* kAdapter = OrvaneSDK::kAdapterClass;

class OrvaneTest : public SdkTest {};

// The rows take no shared setup; each one is a wrapper call, the Java method it must reach and
// that method's exact arguments.
TEST_F(OrvaneTest, EachOperationIsOneStaticCallOfTheMakersClasses) {
  const std::tuple<const char*, std::function<void()>, const char*, JavaArgs> cases[] = {
      {"Login", [] { OrvaneSDK::Login(); }, "login", {}},
      {"SwitchAccount", [] { OrvaneSDK::SwitchAccount(); }, "switchAccount", {}},
      {"ShowToast", [] { OrvaneSDK::ShowToast("已复制"); }, "showToast", {"已复制"}},
      {"ExitGame", [] { OrvaneSDK::ExitGame(); }, "exitGame", {}},
  };
  for (const auto& [label, call, method, args] : cases) {
    SCOPED_TRACE(label);
    // Cleared for each row so that the size check means one Java call per operation, with no
    // helper call beside it.
    JavaCallLog::Clear();
    call();
    ASSERT_EQ(JavaCallLog::Calls().size(), 1u);
    EXPECT_EQ(JavaCallLog::Calls()[0].className, kAdapter);
    EXPECT_TRUE(JavaCallLog::Calls()[0].isStatic);
    EXPECT_EQ(JavaCallLog::Calls()[0].method, method);
    EXPECT_EQ(JavaCallLog::Calls()[0].args, args);
  }
  // ExitGame is the last row, so its effect is checked after the loop. The quit request is there
  // without a frame being stepped.
  EXPECT_TRUE(player.quitRequested()) << "the SDK's exit ends the game";
}

TEST_F(OrvaneTest, ThePaymentRequestKeepsItsMembersInOrderAndIsLogged) {
  OrvaneSDK::Payment(600, "o1", "s1", "n", "d");
  const std::string request =
      R"({"money":600,"orderId":"o1","serverId":"s1","productName":"n","productDesc":"d"})";
  // The request is compared as text, so a changed member order fails even if the JSON means the
  // same. The log line must carry that same text.
  EXPECT_EQ(JavaCallLog::CallsOf("payment", kAdapter).at(0).args, JavaArgs{request});
  EXPECT_EQ(log.Lines(engine::LogType::Info), std::vector<std::string>{"call payment:" + request});
  // Texts are escaped as JSON, numbers stay numbers.
  EXPECT_EQ(OrvaneSDK::PaymentRequest(-1, "a\"b", "", "宝石", "x\ny"),
            R"({"money":-1,"orderId":"a\"b","serverId":"","productName":"宝石","productDesc":"x\ny"})");
}

TEST_F(OrvaneTest, MetadataReadsTheManifestWithTheActivityAndDefaultsWhenMissing) {
  // Manifest values are held as text: "1203" must come back as the number 1203. A missing name
  // gives the caller's default, here 7, or an empty string for the text form.
  player.device().metadata = {{"ORV_GAME_ID", "1203"}, {"ORV_APP_KEY", "k-abc"}};
  EXPECT_EQ(OrvaneSDK::ReadMetadataInt("ORV_GAME_ID", 7), 1203);
  EXPECT_EQ(OrvaneSDK::ReadMetadataInt("MISSING", 7), 7);
  EXPECT_EQ(OrvaneSDK::ReadMetadataString("ORV_APP_KEY"), "k-abc");
  EXPECT_EQ(OrvaneSDK::ReadMetadataString("MISSING"), "");
  const auto reads = JavaCallLog::CallsOf("getMetadata", OrvaneSDK::kUtilClass);
  // Four reads for four requests: missing names are asked of the Java side too, and nothing is
  // answered from a cache.
  ASSERT_EQ(reads.size(), 4u);
  EXPECT_EQ(reads[0].args, (JavaArgs{SDKManager::CurrentActivity(), "ORV_GAME_ID"}));
  // The activity was resolved once: a later one is not the SDK's.
  SimulatedDevice::SetCurrentActivity(nullptr);
  EXPECT_EQ(OrvaneSDK::ReadMetadataInt("ORV_GAME_ID", 7), 1203);
}

TEST_F(OrvaneTest, TheMakersChannelsStartTheSdkWithSdkMgrAndGetItsResults) {
  testing_seams::OverridePlatformType(EPlatformType::OWN_ORVANE);
  AppSetting::channel = std::make_shared<GameChannel>(GameChannel::Orvane());
  SDKManager::Initilize();
  // The first argument names the object that is to receive the SDK's results, which is how the
  // login and payment answers below find their handlers.
  EXPECT_EQ(JavaCallLog::CallsOf("init", kAdapter).at(0).args, (JavaArgs{"SDKMgr", false}));

  // Switched on only after the start, so the two callbacks counted below are the answers to the
  // login and the payment.
  SimulatedDevice::SetWorkingPhone(true);
  OrvaneSDK::Login();
  OrvaneSDK::Payment(600, "o1", "s1", "n", "d");
  // One frame is enough to deliver both answers, in the order in which they were requested.
  Frames(1);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].name, "OrvLoginHandler");
  // Only the success code of the login answer is checked, whereas the payment answer is compared
  // whole and must repeat the amount 600 and the order "o1" from the request.
  EXPECT_NE(calls[0].args.at(0).find(R"("code":0)"), std::string::npos);
  EXPECT_EQ(calls[1], (HotFixCall{"OrvPaymentHandler", {R"({"code":0,"money":600,"orderId":"o1"})"}}));
}

}  // namespace
}  // namespace quarle::testing
