#pragma once
// The SDK bridge as hot-fix code calls it: the framework and the C# fixture
// (tests/sdk/fixtures/HotFix_Quarle.cs) loaded into a domain of the runtime, and the fixture's
// HotFix_Quarle.SdkCaller run in the interpreter against the simulated device.

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/android/java_call_log.h"
#include "engine/clr/clr_domain.h"
#include "engine/clr/clr_error.h"
#include "sdk/sdk_internal_calls.h"
#include "tests/sdk/sdk_test_fixture.h"
#include "tests/support/test_support.h"

namespace quarle::testing {

class ManagedApiTest : public SdkTest {
 protected:
  ManagedApiTest() {
    RegisterSDKManagerInternalCalls();
    const auto build = BuildDir();
    domain.emplace(engine::ClrDomain::Create("sdk-test", build / "app"));
    domain->LoadAssemblyFile(build / "app" / "Quarle.Framework.dll");
    domain->LoadAssemblyFile(build / "tests" / "fixtures" / "sdk" / "HotFix_Quarle.dll");
    caller = domain->FindType("HotFix_Quarle.SdkCaller");
  }
  engine::ClrValue Call(const char* method, std::vector<engine::ClrValue> args = {}) const {
    const engine::ClrMethod m = caller.FindMethod(method, static_cast<int>(args.size()));
    if (!m) throw std::runtime_error(std::string("no fixture method ") + method);
    return m.Invoke(args);
  }
  std::string Query(const char* operation) const { return Call("Query", {operation}).AsString(); }
  // The message of the managed exception a fixture method ends with.
  std::string Failure(const char* method) const {
    try {
      Call(method);
    } catch (const engine::ClrException& e) {
      return e.TypeName() + ": " + e.Message();
    }
    return "no failure";
  }

  // Runs the fixture's operation and expects it to make just the Java call `javaMethod` of
  // `javaClass` with `args`, or, with no class, no Java call at all.
  void ExpectRunCalls(const char* operation, const char* javaClass, const char* javaMethod,
                      const engine::JavaArgs& args) {
    SCOPED_TRACE(operation);
    engine::JavaCallLog::Clear();
    Call("Run", {operation});
    const auto& calls = engine::JavaCallLog::Calls();
    if (javaClass == nullptr) {
      EXPECT_TRUE(calls.empty());
      return;
    }
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].className, javaClass);
    EXPECT_EQ(calls[0].method, javaMethod);
    EXPECT_EQ(calls[0].args, args);
  }

  std::optional<engine::ClrDomain> domain;
  engine::ClrType caller;
};

}  // namespace quarle::testing
