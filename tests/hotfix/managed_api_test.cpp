// Quarle.Framework.dll as hot-fix code uses it: scene objects, pools, settings, delegates handed
// to native code, and framework code disposing hot-fix objects.

#include <functional>

#include "assets/asset_bundle_manager.h"
#include "assets/pool_mgr.h"
#include "engine/clr/clr_error.h"
#include "engine/clr/clr_runtime.h"
#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "hotfix/async_state_machine_adaptor.h"
#include "hotfix/delegate_adapters.h"
#include "hotfix/disposable_adaptor.h"
#include "hotfix/native_call.h"
#include "shell/app_setting.h"
#include "shell/mgr.h"
#include "tests/hotfix/hot_fix_test_support.h"

namespace quarle::testing {
namespace {

using engine::ClrValue;
using engine::GameObject;

// Runs the framework's API from managed hot-fix code and checks both ends: the text each managed
// case reports and the native objects and settings it leaves. Two native functions are registered
// as internal calls, through which managed code hands its delegates over; one of these is kept in
// a static until TearDown drops it. The adaptor tests turn the direction round, with native code
// calling methods of managed objects. Steps within a test build on each other, because managed
// state carries on from one call to the next.
std::function<void(std::int32_t)>& Kept() {
  static std::function<void(std::int32_t)> kept;
  return kept;
}

void KeepIntAction(MonoObject* action) {
  // Kept is assigned only after Take has returned. A delegate that Take refuses therefore leaves
  // the earlier one in place, which the delegate test relies on.
  NativeCall([&] { Kept() = DelegateAdapters::Take<void(std::int32_t)>(action); });
}

// Takes and calls both delegates within the one call and keeps neither. The fixed values come back
// as the text "(1.5, 2.0);(1.0, 2.0, 3.0)", which shows that each struct arrived with its fields
// in order.
void CallWithVectors(MonoObject* onVector2, MonoObject* onVector3) {
  NativeCall([&] {
    DelegateAdapters::Take<void(engine::Vector2)>(onVector2)({1.5f, 2});
    DelegateAdapters::Take<void(engine::Vector3)>(onVector3)({1, 2, 3});
  });
}

class ManagedApi : public HotFixTest {
 protected:
  void SetUp() override {
    HotFixTest::SetUp();
    // Both names are registered before the load, so they are known by the time managed code calls
    // them. The text before the double colon is the managed class with its namespace, and what
    // follows is the method.
    engine::ClrRuntime::AddInternalCall("HotFix_Quarle.TestNative::KeepIntAction", &KeepIntAction);
    engine::ClrRuntime::AddInternalCall("HotFix_Quarle.TestNative::CallWithVectors", &CallWithVectors);
    loaded = Load();
  }
  void TearDown() override {
    // The static lasts as long as the process, so it is emptied here: otherwise the delegate would
    // outlive the host it came from and be seen by the next test.
    Kept() = nullptr;
    HotFixTest::TearDown();
  }
  bool loaded = false;
};

TEST_F(ManagedApi, SceneObjectsAreFoundParentedPlacedCopiedAndDestroyed) {
  if (!loaded) return;
  // One managed call does all the scene work and reports a line for each step, so a mismatch shows
  // the step that went wrong. The native checks below look at the same objects and depend on this
  // call having run.
  EXPECT_EQ(Text("HotFix_Quarle.SceneCases", "Build"),
            "find True\n"
            "parent Panel Root\n"
            "children 1 Panel\n"
            "path Label\n"
            "kinds RectTransform Transform RectTransform\n"
            "no rect True\n"
            "position (1.0, 2.0, 3.0) (4.0, 5.0) (1.0, 1.0)\n"
            "inactive True False True\n"
            "copy Panel(Clone) Label 2\n"
            "destroy queued True");
  // The same objects, seen natively.
  GameObject* panel = GameObject::Find("Root/Panel");
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->transform()->localScale(), (engine::Vector3{2, 2, 2}));
  EXPECT_EQ(panel->transform()->Find("Label")->gameObject()->rectTransform()->offsetMin(),
            (engine::Vector2{4, 5}));
  EXPECT_NE(GameObject::Find("Root/Panel(Clone)"), nullptr) << "Destroy takes effect at the end of the frame";

  // The managed case has only queued the destruction of the copy. Running a frame carries it out,
  // so the lookup that just found the copy must now return null.
  Frame();
  EXPECT_EQ(GameObject::Find("Root/Panel(Clone)"), nullptr);
  EXPECT_EQ(Text("HotFix_Quarle.SceneCases", "AfterFrame"), "kept True False");
  // Using a destroyed object must come back to hot-fix code as an error with this text; only a
  // part of the message is fixed.
  EXPECT_NE(
      Text("HotFix_Quarle.SceneCases", "UseDestroyed").find("has been destroyed but is still being used"),
      std::string::npos);
  EXPECT_EQ(Text("HotFix_Quarle.SceneCases", "UnknownComponent"),
            "GetComponent: no component type is named 'NoSuchComponent'");
}

TEST_F(ManagedApi, PoolsHandOutCopiesUnderThePoolRoot) {
  if (!loaded) return;
  EXPECT_EQ(Text("HotFix_Quarle.SceneCases", "Pools"), "2 True __PoolRoot__ False True");
  // Ends the test if the pool was not made, since the next line dereferences it.
  ASSERT_NE(Mgr::PoolMgr->GetPool("coins"), nullptr);
  EXPECT_EQ(Mgr::PoolMgr->GetPool("coins")->availableObjStack.size(), 2u)
      << "the released copy is idle again";
  // A request under a name without a pool is visible as this log line, while the managed case
  // still runs to its end and reports its result.
  EXPECT_TRUE(log.Contains("Invalid pool name specified: none"));
}

TEST_F(ManagedApi, SettingsAreReadAndWrittenThrough) {
  if (!loaded) return;
  EXPECT_EQ(Text("HotFix_Quarle.ShellCases", "Channel"), "Taptap/TAPTAP/True");
  EXPECT_EQ(Text("HotFix_Quarle.ShellCases", "Write",
                 {ClrValue("https://login.example/"), ClrValue(3), ClrValue("Google")}),
            "https://login.example/ 3 Google/GOOGLE/True");
  // Read from the native settings themselves, which shows that the managed writes reached them and
  // not just a managed copy.
  EXPECT_EQ(AppSetting::HTTPLoginURL, "https://login.example/");
  EXPECT_EQ(AppSetting::ApkState, 3);
  ASSERT_NE(AppSetting::channel, nullptr);
  EXPECT_EQ(AppSetting::channel->name, "Google");
  // Comparing the address as well as the name shows that the whole channel was exchanged.
  EXPECT_EQ(AppSetting::channel->serverUrl(), GameChannel::Google().serverUrl());
  // Two channels assigned between reads: the read sees the last.
  for (int round = 0; round < 4; ++round)
    EXPECT_EQ(Text("HotFix_Quarle.ShellCases", "WriteTwice", {ClrValue("Taptap"), ClrValue("Google")}),
              "Google/GOOGLE/True");
  // Only the tail is compared, leaving the prefix before the bracket open. A null item must be
  // printed as a marker and not end the line.
  EXPECT_TRUE(Text("HotFix_Quarle.ShellCases", "Items").ends_with("]: 1    <NULL>    a"));
  EXPECT_EQ(Text("HotFix_Quarle.ShellCases", "UnloadSettings"), "600 True");
  // The native value is 2.5 and not the reported 600, so the managed write went through to the
  // native field.
  EXPECT_EQ(AssetBundleManager::UnloadCheckInterval, 2.5f);
  EXPECT_FALSE(AssetBundleManager::UnloadFaultSub);
}

TEST_F(ManagedApi, DelegatesHandedToNativeCodeStayAliveAndUnadaptedSignaturesAreRefused) {
  if (!loaded) return;
  Call("HotFix_Quarle.DelegateCases", "HandClosure", {ClrValue(3)});
  // Only native code refers to the closure now.
  engine::ClrRuntime::CollectGarbage();
  // Collecting both before and after further managed work gives a closure that nobody holds the
  // chance to be reclaimed before it is called.
  Call("HotFix_Quarle.DelegateCases", "Churn", {});
  engine::ClrRuntime::CollectGarbage();
  ASSERT_TRUE(Kept());
  Kept()(5);
  // The result fits 3 x 5: the captured 3 has survived the collections and the 5 arrived as the
  // argument.
  EXPECT_EQ(Call("HotFix_Quarle.DelegateCases", "Read"), ClrValue(15));

  Call("HotFix_Quarle.DelegateCases", "HandOwnType");
  Kept()(4);
  // The figures fit one running value: 15 - 4 = 11 here, and 11 - 1 = 10 at the end of the test,
  // where this delegate must still be the kept one.
  EXPECT_EQ(Call("HotFix_Quarle.DelegateCases", "Read"), ClrValue(11))
      << "a delegate type of its own, same signature";

  EXPECT_EQ(Text("HotFix_Quarle.DelegateCases", "HandUnregistered"),
            "no delegate adapter is registered for System.Void(System.Int64) (delegate type "
            "System.Action<System.Int64>); the "
            "framework takes delegates of registered signatures only");
  // A delegate taking a string has a registered adapter, as the signature table in the next test
  // shows. This refusal therefore comes from the signature the native side asked for, not from a
  // missing registration.
  const std::string mismatch = Text("HotFix_Quarle.DelegateCases", "HandMismatch");
  EXPECT_NE(mismatch.find("a delegate of signature System.Void(System.String)"), std::string::npos)
      << mismatch;
  EXPECT_NE(mismatch.find("where System.Void(System.Int32) is expected"), std::string::npos) << mismatch;
  // A refused delegate replaces nothing.
  Kept()(1);
  EXPECT_EQ(Call("HotFix_Quarle.DelegateCases", "Read"), ClrValue(10));
}

TEST_F(ManagedApi, TheFrameworksDelegateSignaturesAreAdaptedStructsIncluded) {
  if (!loaded) return;
  // Every signature of the framework's delegate table that the runtime can tell apart: the
  // hot-fix objects, lists, event data, track entries, atlases, sockets and the like all
  // cross as "object".
  const char* const signatures[] = {
      "System.Void(object)",
      "System.Boolean()",
      "System.Void(System.Int32)",
      "System.Void(System.Boolean)",
      "System.Void(Vector2)",
      "System.Single(Vector2)",
      "System.Void(System.Single)",
      "System.Void(System.Int32,System.String)",
      "System.Int32(object)",
      "System.Single(object)",
      "System.Boolean(object)",
      "System.String(object)",
      "object(object)",
      "System.Int32(object,object)",
      "System.Single()",
      "System.Int32()",
      "System.Void(System.Boolean,System.Int32)",
      "System.Void(System.String,object)",
      "System.Int32(System.Int32,System.Int32)",
      "System.Void(System.String)",
      "System.Void(System.String,System.String)",
      "System.Void(object,System.Int32)",
      "System.Void(object,object)",
      "System.Void(Vector3)",
      "System.Void(System.String,System.String,System.Single)",
      "System.Int32(System.String,System.String)",
  };
  // A missing signature does not end the loop, so one run names all that are absent.
  for (const char* signature : signatures)
    EXPECT_TRUE(DelegateAdapters::IsRegistered(signature)) << signature;
  EXPECT_EQ(Text("HotFix_Quarle.DelegateCases", "HandVectors"), "(1.5, 2.0);(1.0, 2.0, 3.0)");
}

TEST_F(ManagedApi, FrameworkCodeDisposesHotFixObjectsThroughTheAdaptor) {
  if (!loaded) return;
  EXPECT_EQ(IDisposableClassInheritanceAdaptor::BaseCLRType(*ilr->appdomain()).FullName(),
            "System.IDisposable");
  IDisposableAdaptor adaptor = IDisposableClassInheritanceAdaptor::CreateCLRInstance(
      *ilr->appdomain(), Call("HotFix_Quarle.Resource", "Make").AsObject());
  EXPECT_EQ(adaptor.ToString(), "HotFix_Quarle.Resource");
  // Creating the adaptor looks nothing up; the method is resolved by the first Dispose and kept
  // for later ones.
  EXPECT_FALSE(adaptor.DisposeResolved());
  adaptor.Dispose();
  EXPECT_TRUE(adaptor.DisposeResolved());
  // The adaptor passes on every call and does not filter repeats, so the object's count reaches 2.
  adaptor.Dispose();
  EXPECT_EQ(Call("HotFix_Quarle.Resource", "Count"), ClrValue(2));

  IDisposableAdaptor plain(Call("HotFix_Quarle.Plain", "Make").AsObject());
  // The class has no Dispose method, so the lookup fails when the call is made, not when the
  // adaptor is built, and nothing is kept as resolved.
  EXPECT_THROW(plain.Dispose(), engine::ClrError);
  EXPECT_FALSE(plain.DisposeResolved());
}

TEST_F(ManagedApi, FrameworkCodeStepsAHotFixStateMachineThroughTheAdaptor) {
  if (!loaded) return;
  EXPECT_EQ(IAsyncStateMachineClassInheritanceAdaptor::BaseCLRType(*ilr->appdomain()).FullName(),
            "System.Runtime.CompilerServices.IAsyncStateMachine");
  const ClrValue stepper = Call("HotFix_Quarle.Stepper", "Make");
  IAsyncStateMachineAdaptor adaptor =
      IAsyncStateMachineClassInheritanceAdaptor::CreateCLRInstance(*ilr->appdomain(), stepper.AsObject());
  EXPECT_EQ(adaptor.ToString(), "stepper") << "the hot-fix class's own ToString";
  EXPECT_EQ(adaptor.ILInstance(), stepper.AsObject());
  EXPECT_FALSE(adaptor.MoveNextResolved());
  adaptor.MoveNext();
  EXPECT_TRUE(adaptor.MoveNextResolved()) << "the first MoveNext resolves and keeps the method";
  adaptor.MoveNext();
  adaptor.SetStateMachine(stepper.AsObject());
  adaptor.SetStateMachine(stepper.AsObject());
  // The object's own record shows that each of the four adaptor calls reached it once and in
  // order, whether the method had just been resolved or was already kept.
  EXPECT_EQ(Text("HotFix_Quarle.Stepper", "Read"), "step;step;set True;set True;");

  IAsyncStateMachineAdaptor plain(Call("HotFix_Quarle.Plain", "Make").AsObject());
  EXPECT_THROW(plain.MoveNext(), engine::ClrError);
  EXPECT_FALSE(plain.MoveNextResolved()) << "a class without MoveNext keeps no method";
}

}  // namespace
}  // namespace quarle::testing
