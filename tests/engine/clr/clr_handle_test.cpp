// Keeping managed objects and delegates alive from C++ across collections, and calling
// delegates back.

#include <gtest/gtest.h>

#include "engine/clr/clr_delegate.h"
#include "engine/clr/clr_domain.h"
#include "engine/clr/clr_error.h"
#include "engine/clr/clr_float_call.h"
#include "engine/clr/clr_gc_handle.h"
#include "tests/engine/clr/clr_test_support.h"

namespace quarle::engine {
namespace {

// Each test makes objects in managed code, keeps them only from C++, forces collections with Churn
// and then uses them again. A handle that failed to root its object, or to follow it when it
// moved, would show up as a wrong value or a crash. The kept delegate is shared state outside the
// fixture, so TearDown clears it; otherwise a later test could pass on an old one.
class ClrHandleTest : public testing::HotFixTest {
 protected:
  void TearDown() override { testing::KeptDelegate().reset(); }
  // Garbage and full collections, so that unreferenced objects go and nursery objects move.
  void Churn() const {
    for (int round = 0; round < 3; ++round) {
      hotFix_->main.FindMethod("Churn", 1).Invoke({20000});
      ClrRuntime::CollectGarbage();
    }
  }
};

INSTANTIATE_TEST_SUITE_P(Execution, ClrHandleTest, testing::BothEngines(), testing::EngineName);

TEST_P(ClrHandleTest, HeldObjectsSurviveCollectionsAndPinnedOnesKeepTheirAddress) {
  const ClrObject counter = Call("MakeCounter", {41}).AsObject();
  const ClrObject copy = counter;
  // The temporary ClrObject lives until the end of this statement, by which time the pinned handle
  // has taken over.
  const ClrGcHandle pinned(Call("MakeCounter", {7}).AsObject().Get(), ClrHandleKind::Pinned);
  MonoObject* const pinnedAddress = pinned.Target();
  Churn();
  EXPECT_EQ(Call("CounterValue", {counter}), ClrValue(41));
  EXPECT_EQ(copy, counter);
  // A raw address can be compared only because the object is pinned; the other counter may have
  // moved.
  EXPECT_EQ(pinned.Target(), pinnedAddress);
  EXPECT_EQ(Call("CounterValue", {ClrObject(pinned.Target())}), ClrValue(7));
}

TEST_P(ClrHandleTest, DelegatesHandedToNativeCodeStayCallableAfterCollections) {
  Call("KeepMultiplier", {3});  // C# passes a closure to an internal call, which keeps it
  ASSERT_TRUE(testing::KeptDelegate().has_value());
  Churn();
  // 3 * 7 = 21 shows that the captured 3 survived along with the delegate.
  EXPECT_EQ(testing::KeptDelegate()->Invoke({7}), ClrValue(21));

  const ClrDelegate adder(Call("MakeAdder", {5}).AsObject());
  Churn();
  EXPECT_EQ(adder.Invoke({1}), ClrValue(6));
  EXPECT_THROW(adder.Invoke({"one"}), ClrError);
  EXPECT_THROW(adder.Invoke(), ClrError);
  EXPECT_THROW(ClrDelegate(Call("MakeCounter", {1}).AsObject()), ClrError);  // not a delegate
  EXPECT_THROW(ClrDelegate().Invoke(), ClrError);
}

TEST_P(ClrHandleTest, DelegatesAreCreatedFromMethodsAndASignatureMismatchIsTheRuntimesError) {
  const ClrType formatter = hotFix_->domain.FindType("HotFix_Quarle.Formatter");
  const ClrDelegate format = ClrDelegate::Create(formatter, hotFix_->main.FindMethod("Format", 1));
  EXPECT_EQ(format.Invoke({7}), ClrValue("#7"));
  // Here the runtime itself rejects the signature, so a managed exception arrives. The last check
  // fails differently: Main is no delegate type at all.
  try {
    ClrDelegate::Create(formatter, hotFix_->main.FindMethod("AddOne", 1));  // returns int, not string
    ADD_FAILURE() << "a delegate of the wrong signature was made";
  } catch (const ClrException& e) {
    EXPECT_EQ(e.TypeName(), "System.ArgumentException");
  }
  EXPECT_THROW(ClrDelegate::Create(hotFix_->main, hotFix_->main.FindMethod("Format", 1)), ClrError);
}

// A development reload unloads the domain of the old code while native code may still hold
// its objects, delegates and methods: they are released first, and nothing of the domain runs
// again; the same assembly then loads into a new domain.
MonoDomain* g_unloaded = nullptr;

TEST_P(ClrHandleTest, UnloadingADomainReleasesWhatNativeCodeHoldsAndNothingOfItRunsAgain) {
  const ClrObject counter = Call("MakeCounter", {41}).AsObject();
  const ClrDelegate adder(Call("MakeAdder", {5}).AsObject());
  const ClrMethod greet = hotFix_->main.FindMethod("Greet", 1);
  const ClrFloatCall update(hotFix_->main.FindMethod("Update", 1));
  ASSERT_TRUE(ClrDomain::AtUnload([](MonoDomain* domain) { g_unloaded = domain; }));
  MonoDomain* const raw = hotFix_->domain.Raw();

  hotFix_->domain.Unload();
  hotFix_->domain.Unload();  // a second unload does nothing
  EXPECT_EQ(g_unloaded, raw);
  EXPECT_FALSE(hotFix_->domain.IsLoaded());
  EXPECT_EQ(counter.Get(), nullptr);
  EXPECT_EQ(adder.Object().Get(), nullptr);
  EXPECT_THROW(adder.Invoke({1}), ClrError);
  EXPECT_THROW(greet.Invoke({"again"}), ClrError);
  EXPECT_THROW(update.Call(0.5f), ClrError);

  hotFix_.emplace(testing::LoadHotFix());
  Churn();  // collections with nothing of the old domain left to trace
  EXPECT_EQ(Call("Greet", {"again"}), ClrValue("hello again"));
  EXPECT_EQ(ClrDelegate(Call("MakeAdder", {5}).AsObject()).Invoke({1}), ClrValue(6));
}

}  // namespace
}  // namespace quarle::engine
