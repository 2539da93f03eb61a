// The managed SDKManager as hot-fix code calls it: a C# fixture compiled against
// Quarle.Framework.dll, run in the interpreter, reaching the simulated activity.

#include <gtest/gtest.h>

#include <optional>

#include "engine/android/java_call_log.h"
#include "engine/android/java_class_registry.h"
#include "engine/android/java_instance.h"
#include "tests/sdk/sdk_managed_fixture.h"

namespace quarle::testing {
namespace {

using engine::ClrValue;
using engine::JavaCallLog;
using engine::JavaType;
using engine::JavaValue;
using engine::SimulatedDevice;

// Also the key by which the registry tells whether the class has been defined already.
constexpr const char* kProbeClass = "quarle.test.ProbeActivity";

// A game activity with methods of every argument and result kind the bridge carries.
engine::AndroidJavaObject ProbeActivity() {
  auto& registry = engine::JavaClassRegistry::Get();
  // More than one test asks for the probe and the registry is shared between them, so the class is
  // defined on the first call and reused afterwards.
  if (registry.Find(kProbeClass) == nullptr) {
    using T = JavaType;
    // Built on the simulated activity class, so the probe can take the place of the current
    // activity.
    registry.Define(kProbeClass, SimulatedDevice::kActivityClass)
        .Constructor({},
                     [](const engine::JavaCallContext& c) {
                       return std::make_shared<engine::JavaInstance>(c.javaClass);
                     })
        .Method("Take",
                {T::String(), T::Int(), T::Long(), T::Boolean(), T::Float(), T::Double(), T::Object()},
                T::Void(), [](const engine::JavaCallContext&) { return JavaValue(); })
        .Method("Flag", {}, T::Boolean(), [](const engine::JavaCallContext&) { return JavaValue(true); })
        .Method("Count", {}, T::Int(), [](const engine::JavaCallContext&) { return JavaValue(7); })
        .Method("Big", {}, T::Long(),
                [](const engine::JavaCallContext&) { return JavaValue(std::int64_t{1} << 40); })
        .Method("Ratio", {}, T::Float(), [](const engine::JavaCallContext&) { return JavaValue(0.5f); })
        .Method("Precise", {}, T::Double(), [](const engine::JavaCallContext&) { return JavaValue(0.25); });
  }
  return engine::AndroidJavaObject(kProbeClass);
}

struct ManagedCase {
  // Handed to the fixture's Run method. It need not match the Java name: BuyProduct arrives at the
  // activity as GooglePay.
  const char* operation;
  const char* javaMethod;  // null: no Java call
  // Compared with the full argument list of the one recorded call, and not looked at when
  // javaMethod is null.
  engine::JavaArgs args;
};

TEST_F(ManagedApiTest, EachOperationReachesItsActivityMethodWithItsArguments) {
  // Without the fixture type no row could run, so the test stops here instead of failing again in
  // each row.
  ASSERT_TRUE(caller);
  const ManagedCase cases[] = {
      {"GoogleLogin", "GoogleLogin", {}},
      {"GoogelSignout", "GoogleSignOut", {}},
      {"GoogleRevokeAccess", "GoogleRevokeAccess", {}},
      {"QueryAllSkuDetails", "QueryAllSkuDetails", {"gems,coins"}},
      {"BuyProduct", "GooglePay", {"p1"}},
      {"Alipay", "AliPay", {"order=1"}},
      {"WXpay", "WechatPay", {R"({"prepayid":"wx1"})"}},
      {"RequestGoogleChanel", "RequestGoogleChanel", {}},
      {"LoadRewardedAd", "LoadRewardedAd", {}},
      {"ShowRewardedVideo", "ShowRewardedVideo", {}},
      {"BrellingLogin", nullptr, {}},
      {"BrellingPay", nullptr, {}},
      {"CallMethod", nullptr, {}},
  };
  // A null class is what tells ExpectRunCalls to expect an empty call log, so a row without a Java
  // method must pass null for both.
  for (const ManagedCase& c : cases)
    ExpectRunCalls(c.operation, c.javaMethod != nullptr ? SimulatedDevice::kActivityClass : nullptr,
                   c.javaMethod, c.args);
  // CallMethod makes no Java call but does write this line. ExpectRunCalls clears the Java call
  // log only, so the line is still there after the loop.
  EXPECT_EQ(log.Count("CallIosMethod param:p=1"), 1);
}

TEST_F(ManagedApiTest, AProductBoughtFromHotFixCodeIsTheOneAFailureReports) {
  // Creates the "SDKMgr" object that the message below is addressed to.
  SDKManager::Initilize();
  Call("Run", {"BuyProduct"});
  engine::NativeMessages::Send("SDKMgr", "OnBuyFail", "3");
  // The message waits for the frame pump; without this step calls would still be empty.
  player.Step(0.02f);
  // The native text "3" is not passed on. The callback receives p1, which the purchase left
  // behind.
  EXPECT_EQ(calls, (std::vector<HotFixCall>{{"pay_failure", {"p1"}}}));
}

TEST_F(ManagedApiTest, TextQueriesGiveTheActivitysTextOrNullWithoutOne) {
  player.device().deviceId = "dev-9";
  player.device().testChannel = "huawei";
  EXPECT_EQ(Query("GetUniqueIdentificationCode"), "dev-9");
  EXPECT_EQ(Query("GetTestChannel"), "huawei");
  EXPECT_EQ(Query("Text"), "huawei");
  // A null string comes back from the fixture as "<null>", which keeps it apart from an empty
  // text.
  EXPECT_EQ(Query("CallReturnMethod"), "<null>");

  SimulatedDevice::SetCurrentActivity(nullptr);
  // The queries above were logged as Java calls. They have to go, because the last check wants the
  // log empty.
  JavaCallLog::Clear();
  EXPECT_EQ(Query("GetUniqueIdentificationCode"), "<null>");
  EXPECT_EQ(Query("GetTestChannel"), "<null>");
  EXPECT_EQ(Query("Text"), "<null>");
  // With no activity to ask, a typed call gives the default of its result type: 0 for the number
  // and False for the truth value.
  EXPECT_EQ(Call("DefaultsWithoutActivity").AsString(), "0|False");
  EXPECT_TRUE(JavaCallLog::Calls().empty());
}

TEST_F(ManagedApiTest, ArgumentsAndResultsOfEveryKindCrossTheBridge) {
  SimulatedDevice::SetCurrentActivity(ProbeActivity());
  JavaCallLog::Clear();
  Call("PassEveryKind");
  ASSERT_EQ(JavaCallLog::CallsOf("Take").size(), 1u);
  // The literal types follow the signature of Take: 1 is an int and std::int64_t{2} a long, 1.5f
  // is a float and 2.5 a double, and the object is passed as null.
  EXPECT_EQ(JavaCallLog::CallsOf("Take")[0].args,
            (engine::JavaArgs{"a", 1, std::int64_t{2}, true, 1.5f, 2.5, nullptr}));
  // The probe's answers joined with "|". Big returns 1 << 40 = 1099511627776, which a 32-bit path
  // would cut, and 0.5 and 0.25 are exact in binary, so their text is exact too.
  EXPECT_EQ(Call("Results").AsString(), "True|7|1099511627776|0.5|0.25");
}

TEST_F(ManagedApiTest, BridgeErrorsAreThrownToTheHotFixCode) {
  SimulatedDevice::SetCurrentActivity(ProbeActivity());
  const std::string numberForText = Failure("PassANumberForAText");
  EXPECT_NE(numberForText.find("System.InvalidOperationException: java.lang.NoSuchMethodError"),
            std::string::npos)
      << numberForText;
  // The signature is formed from the argument given: (I)V is one int and no result, which does not
  // match a GooglePay that takes a text.
  EXPECT_NE(numberForText.find("name='GooglePay' signature='(I)V'"), std::string::npos) << numberForText;
  EXPECT_NE(Failure("ReadATextAsANumber").find("java.lang.NoSuchMethodError"), std::string::npos);
  // The index in the message counts from 0, so this is the first argument after the method name.
  EXPECT_EQ(Failure("PassAnObject"),
            "System.ArgumentException: CallJavaFunction: argument 0 is a System.Version, which cannot be "
            "passed to Java");
  EXPECT_NE(Failure("ReadAnUnsupportedKind")
                .find("System.NotSupportedException: CallJavaFunction<System.DateTime>"),
            std::string::npos);
  // The runtime and the bridge carry on.
  EXPECT_EQ(Call("Results").AsString(), "True|7|1099511627776|0.5|0.25");
}

TEST_F(ManagedApiTest, TheAdFlagIsOneFlagPerProcess) {
  EXPECT_TRUE(Call("HaveAd").AsBool());
  // Set from managed code and read from the native static below, which shows that both sides use
  // one flag.
  Call("SetHaveAd", {false});
  EXPECT_FALSE(SDKManager::haveAd);
  // A later hot-fix load, in a new domain, sees the same flag.
  engine::ClrDomain reloaded = engine::ClrDomain::Create("sdk-test-reload", BuildDir() / "app");
  // The new domain gets its own copies of both assemblies, the framework first because the fixture
  // is compiled against it. A flag kept in a managed static would start over here.
  reloaded.LoadAssemblyFile(BuildDir() / "app" / "Quarle.Framework.dll");
  reloaded.LoadAssemblyFile(BuildDir() / "tests" / "fixtures" / "sdk" / "HotFix_Quarle.dll");
  // The type is looked up in the new domain. The member caller still belongs to the first one and
  // would prove nothing about a reload.
  EXPECT_FALSE(reloaded.FindType("HotFix_Quarle.SdkCaller").FindMethod("HaveAd", 0).Invoke().AsBool());
}

}  // namespace
}  // namespace quarle::testing
