// Type and method look-up, invocation with every argument kind, and managed failures
// coming back as C++ errors, under the interpreter and the JIT.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/clr/clr_error.h"
#include "engine/clr/clr_runtime.h"
#include "tests/engine/clr/clr_test_support.h"

namespace quarle::engine {
namespace {

// SetUp in HotFixTest fills hotFix_ or skips the test, and a skipped SetUp keeps the body from
// running, so the tests below use hotFix_ without checking it.
class ClrInvokeTest : public testing::HotFixTest {};

// Each TEST_P below becomes two tests, one for each engine, told apart by the name EngineName
// gives.
INSTANTIATE_TEST_SUITE_P(Execution, ClrInvokeTest, testing::BothEngines(), testing::EngineName);

TEST_P(ClrInvokeTest, TypesAreFoundByFullNameIncludingNestedOnesAndAbsenceIsEmpty) {
  const ClrAssembly& assembly = hotFix_->assembly;
  EXPECT_EQ(assembly.Name(), "HotFix_Quarle");
  EXPECT_EQ(hotFix_->main.FullName(), "HotFix_Quarle.Main");
  // Both separators, '/' as Mono writes it and '+' as .NET reflection does, must lead to the same
  // nested type. Invoking Depth shows that the handle is usable and not merely non-empty.
  for (const char* nested : {"HotFix_Quarle.Counter/Nested", "HotFix_Quarle.Counter+Nested"}) {
    ClrType type = assembly.FindType(nested);
    ASSERT_TRUE(type) << nested;
    EXPECT_EQ(type.FindMethod("Depth", 0).Invoke(), ClrValue(1));
  }
  // Near misses matter here: "Main" lacks its namespace, "HotFix.Main" has a wrong one, and
  // "Counter/Missing" has an outer type that does exist. Absence is an empty handle that tests
  // false, not an exception, both in the one assembly and across the domain.
  for (const char* absent :
       {"HotFix_Quarle.Missing", "", "Main", "HotFix_Quarle.Counter/Missing", "HotFix.Main"}) {
    EXPECT_FALSE(assembly.FindType(absent)) << absent;
    EXPECT_FALSE(hotFix_->domain.FindType(absent)) << absent;
  }
}

TEST_P(ClrInvokeTest, DeclaredInternalCallsAreListedByTheNamesTheRuntimeBindsThemBy) {
  const std::vector<std::string> declared = hotFix_->assembly.InternalCallNames();
  // The comparison is exact and depends on order. The names are in byte order, which puts
  // "Native/Inner" before "Native::Add" because '/' sorts before ':'. NotRegistered is declared by
  // the fixture, but RegisterTestNatives binds nothing to it.
  EXPECT_EQ(declared,
            (std::vector<std::string>{"HotFix_Quarle.Native/Inner::Depth", "HotFix_Quarle.Native::Add",
                                      "HotFix_Quarle.Native::CallerIsJitted", "HotFix_Quarle.Native::Echo",
                                      "HotFix_Quarle.Native::Keep", "HotFix_Quarle.Native::NotRegistered"}));
  const std::vector<std::string> registered = ClrRuntime::InternalCallNames();
  // The binary search relies on the registered names being sorted too. Every declared name must be
  // found there except the one left unbound.
  for (const std::string& name : declared)
    EXPECT_EQ(std::ranges::binary_search(registered, name), name != "HotFix_Quarle.Native::NotRegistered")
        << name;
  // The nested class's call binds by the name listed for it.
  EXPECT_EQ(hotFix_->assembly.FindType("HotFix_Quarle.Native/Inner").FindMethod("Depth", 0).Invoke(),
            ClrValue(2));
}

TEST_P(ClrInvokeTest, MethodsAreFoundByNameAndCountWithInheritedStaticsAndAbsenceIsEmpty) {
  ClrMethod greet = hotFix_->main.FindMethod("Greet", 1);  // declared on MainBase
  ASSERT_TRUE(greet);
  EXPECT_TRUE(greet.IsStatic());
  EXPECT_EQ(greet.Invoke({"世界"}), ClrValue("hello 世界"));
  EXPECT_TRUE(hotFix_->main.FindMethod("Update", 1));
  // The count has to match exactly: Update takes one parameter, so asking for none or for two
  // finds nothing.
  EXPECT_FALSE(hotFix_->main.FindMethod("Update", 0));
  EXPECT_FALSE(hotFix_->main.FindMethod("Update", 2));
  EXPECT_FALSE(hotFix_->main.FindMethod("Missing", 0));
  EXPECT_FALSE(hotFix_->main.FindMethod("", 0));
}

TEST_P(ClrInvokeTest, ADomainRemembersTheMethodsItFindsByNameAndForgetsAbsenceWhenAnAssemblyIsLoaded) {
  ClrDomain& domain = hotFix_->domain;
  struct Case {
    const char* type;
    const char* method;
    int paramCount;
    MonoMethod* expected;
  };
  // The expected pointers come from the look-up through the type. Comparing Raw() therefore checks
  // that the domain arrives at the very same MonoMethod, inherited ones included, and at null for
  // each absence.
  const Case cases[] = {
      {"HotFix_Quarle.Main", "Greet", 1, hotFix_->main.FindMethod("Greet", 1).Raw()},  // inherited
      {"HotFix_Quarle.Main", "Update", 1, hotFix_->main.FindMethod("Update", 1).Raw()},
      {"HotFix_Quarle.Main", "Update", 2, nullptr},  // the count is part of the name
      {"HotFix_Quarle.Main", "Missing", 0, nullptr},
      {"HotFix_Quarle.Missing", "Update", 1, nullptr},
  };
  // The second round repeats the absent names as well, so a remembered absence must stay an
  // absence and must not turn into a stale method.
  for (int round = 0; round < 2; ++round) {  // found, then remembered
    for (const Case& c : cases) {
      EXPECT_EQ(domain.FindMethod(c.type, c.method, c.paramCount).Raw(), c.expected)
          << c.type << "." << c.method << "/" << c.paramCount << " in round " << round;
    }
  }
  EXPECT_EQ(domain.FindMethod("HotFix_Quarle.Main", "Greet", 1).Invoke({"again"}), ClrValue("hello again"));

  // This failed look-up has to come before the load. It gives the domain an absence to remember,
  // and without it the look-up after the load would succeed even if absences were never forgotten.
  EXPECT_FALSE(domain.FindMethod("ClrLib", "Twice", 1));
  domain.LoadAssemblyFile(testing::ClrFixtureDir() / "ClrLib.dll");
  const ClrMethod twice = domain.FindMethod("ClrLib", "Twice", 1);
  ASSERT_TRUE(twice) << "a type remembered as absent was not looked up again after a load";
  EXPECT_EQ(twice.Invoke({21}), ClrValue(42));
}

TEST_P(ClrInvokeTest, EachArgumentKindCrossesAndComesBack) {
  // 2^40 is 1099511627776, which does not fit in 32 bits, so a value cut down to int32 on either
  // way across would show.
  const std::int64_t big = std::int64_t{1} << 40;
  struct Case {
    const char* method;
    std::vector<ClrValue> args;
    ClrValue expected;
  };
  // The C++ type of each literal picks the kind of ClrValue: 3 is an int32, 3.0f a float and 3.0 a
  // double. Text with a NUL inside is built with an explicit length, since a plain literal would
  // end at the NUL.
  const std::vector<Case> cases = {
      {"Not", {true}, false},
      {"AddOne", {41}, 42},
      {"AddOneLong", {big}, big + 1},
      {"AddOneLong", {5}, std::int64_t{6}},  // int32 widens to a long parameter
      {"Half", {3.0f}, 1.5f},
      {"HalfDouble", {3.0}, 1.5},
      {"HalfDouble", {3}, 1.5},
      {"NextByte", {254}, 255},  // smaller integers come back as int32
      {"Concat", {"中文", "😀"}, "中文😀"},
      {"Concat", {"plain", ""}, "plain"},  // ASCII takes a shorter way into a string
      {"Concat", {std::string("a\0b", 3), "c"}, std::string("a\0bc", 4)},
      {"Length", {"ascii"}, 5},
      {"Length", {""}, 0},
      {"Length", {"中文😀"}, 4},  // UTF-16 units: two ideographs and a surrogate pair
      {"Length", {nullptr}, -1},
      {"NullText", {}, nullptr},
      {"Describe", {nullptr}, "null"},
      {"Describe", {7}, "System.Int32:7"},
      {"Describe", {true}, "System.Boolean:True"},
      {"Describe", {big}, "System.Int64:1099511627776"},
      {"Describe", {1.5f}, "System.Single:1.5"},
      {"Describe", {2.5}, "System.Double:2.5"},
      {"Describe", {"文本"}, "System.String:文本"},
  };
  for (const Case& c : cases) {
    // Call looks the method up by the size of args, so a row with the wrong number of arguments
    // throws there and never reaches the comparison.
    EXPECT_EQ(Call(c.method, c.args), c.expected) << c.method << " with " << c.args.size() << " arguments";
  }
}

TEST_P(ClrInvokeTest, ObjectsComeBackAsHandlesAndGoBackInAsArguments) {
  const ClrValue counter = Call("MakeCounter", {5});
  ASSERT_EQ(counter.Kind(), ClrValueKind::Object);
  EXPECT_EQ(counter.AsObject().TypeName(), "HotFix_Quarle.Counter");
  EXPECT_EQ(Call("CounterValue", {counter}), ClrValue(5));
  EXPECT_EQ(Call("Describe", {counter}), ClrValue("HotFix_Quarle.Counter:Counter(5)"));

  // Instance methods, with virtual dispatch to the override.
  ClrType counterType = hotFix_->domain.FindType("HotFix_Quarle.Counter");
  ClrMethod next = counterType.FindMethod("Next", 0);
  // Next takes the counter from 5 to 6, and ToString through the same handle then shows 6. The
  // handle stands for the managed object itself, not for a copy of it.
  EXPECT_EQ(next.InvokeOn(counter.AsObject()), ClrValue(6));
  EXPECT_EQ(counter.AsObject().ToString(), "Counter(6)");
  const ClrValue fast =
      hotFix_->domain.FindType("HotFix_Quarle.FastCounter").FindMethod("Make", 1).Invoke({1});
  // The method was looked up on Counter but runs on a FastCounter made with 1. The override gives
  // 11, where Counter's own step of one would give 2.
  EXPECT_EQ(next.InvokeOn(fast.AsObject()), ClrValue(11));

  // A boxed enum is an object too, and passes back as its own value type.
  const ClrValue thursday = Call("NextDay", {3});
  ASSERT_EQ(thursday.Kind(), ClrValueKind::Object);
  EXPECT_EQ(thursday.AsObject().ToString(), "Thursday");
  // The first call passed a plain int32 for the enum parameter; this one passes the boxed enum
  // that came back, and the day moves on by one.
  EXPECT_EQ(Call("NextDay", {thursday}).AsObject().ToString(), "Friday");
}

TEST_P(ClrInvokeTest, ArgumentsThatDoNotFitAreRefusedBeforeAnythingRuns) {
  const ClrValue counter = Call("MakeCounter", {1});
  struct Case {
    const char* method;
    // Kept apart from args so that the last two rows can find AddOne with its one parameter and
    // then pass none or two. Call could not do this, because it looks up by the number of
    // arguments.
    int paramCount;
    std::vector<ClrValue> args;
  };
  // Conversions that would lose or reinterpret a value are refused: text is not parsed as a
  // number, 1.5 is not cut to an int, 300 and -1 lie outside a byte's 0 to 255, and the integer 1
  // is no bool.
  const std::vector<Case> cases = {
      {"AddOne", 1, {"12"}},
      {"AddOne", 1, {1.5}},
      {"AddOne", 1, {std::int64_t{1} << 40}},  // out of range
      {"NextByte", 1, {300}},
      {"NextByte", 1, {-1}},
      {"Not", 1, {1}},
      {"Concat", 2, {1, "b"}},  // a boxed int is no string
      {"CounterValue", 1, {"text"}},
      {"Length", 1, {counter}},
      {"AddOne", 1, {}},  // count differs
      {"AddOne", 1, {1, 2}},
  };
  for (const Case& c : cases) {
    ClrMethod method = hotFix_->main.FindMethod(c.method, c.paramCount);
    ASSERT_TRUE(method) << c.method;
    try {
      method.Invoke(c.args);
      ADD_FAILURE() << c.method << " accepted its arguments";
    } catch (const ClrException& e) {
      // A ClrException means that managed code ran and threw, which is a failure here even though
      // the call did not succeed. Its clause stands before the one for ClrError so that it cannot
      // pass for a refusal.
      ADD_FAILURE() << c.method << " ran: " << e.what();
    } catch (const ClrError& e) {
      // The refusal has to name the method as type:method, so that a log line shows which call was
      // wrong.
      EXPECT_NE(std::string(e.what()).find("HotFix_Quarle.Main:" + std::string(c.method)), std::string::npos)
          << e.what();
    }
  }
  ClrMethod next = hotFix_->domain.FindType("HotFix_Quarle.Counter").FindMethod("Next", 0);
  EXPECT_THROW(next.Invoke(), ClrError);                                   // needs an object
  EXPECT_THROW(next.InvokeOn(Call("NextDay", {3}).AsObject()), ClrError);  // not a Counter
  EXPECT_THROW(hotFix_->main.FindMethod("AddOne", 1).InvokeOn(counter.AsObject(), {1}), ClrError);  // static
  // A default-constructed ClrMethod holds no method, and invoking it must throw instead of
  // following a null pointer.
  EXPECT_THROW(ClrMethod().Invoke(), ClrError);
  // An ordinary call still works after all the refusals.
  EXPECT_EQ(Call("AddOne", {1}), ClrValue(2));
}

TEST_P(ClrInvokeTest, ManagedExceptionsBecomeClrExceptionsAndTheRuntimeGoesOn) {
  struct Case {
    const char* method;
    std::vector<ClrValue> args;
    const char* typeName;
    const char* message;  // its start: Mono's two engines end the null-reference text differently
    bool raisedByRuntime;
  };
  // The last two are faults the runtime raises itself (the JIT through signals).
  const std::vector<Case> cases = {
      {"Throw", {"出错了: boom"}, "System.InvalidOperationException", "出错了: boom", false},
      {"Divide", {1, 0}, "System.DivideByZeroException", "Attempted to divide by zero.", true},
      {"CounterValue", {nullptr}, "System.NullReferenceException", "Object reference not set", true},
  };
  for (const Case& c : cases) {
    try {
      Call(c.method, c.args);
      ADD_FAILURE() << c.method << " did not throw";
    } catch (const ClrException& e) {
      EXPECT_EQ(e.TypeName(), c.typeName);
      // rfind with position 0 can match only at the start, which makes this a prefix test.
      EXPECT_EQ(e.Message().rfind(c.message, 0), 0u) << e.Message();
      EXPECT_EQ(std::string(e.what()), std::string(c.typeName) + ": " + e.Message());
      EXPECT_EQ(e.Exception().TypeName(), c.typeName);
      // Mono 6.8's interpreter records no stack trace for the faults it raises itself.
      if (!c.raisedByRuntime || GetParam() == ClrExecution::Jit) {
        EXPECT_NE(e.StackTrace().find("HotFix_Quarle.Main." + std::string(c.method) + " ("),
                  std::string::npos)
            << e.StackTrace();
        // The source file appears in the trace because TestOptions turns symbols on and LoadHotFix
        // passes the .mdb by default.
        EXPECT_NE(e.StackTrace().find("HotFix_Quarle.cs:"), std::string::npos) << e.StackTrace();
      }
    }
    // Checked after every row, so that a failure which leaves the runtime unusable is seen right
    // after the case that caused it.
    EXPECT_EQ(Call("Version", {}), ClrValue(1));
  }
}

TEST_P(ClrInvokeTest, RunawayRecursionIsAStackOverflowExceptionAndTheThreadGoesOn) {
  if (GetParam() == ClrExecution::Interpreter)
    GTEST_SKIP() << "Mono 6.8's interpreter ends the process when the stack runs out (see ClrExecution)";
  // Twice: the stack's guard page is armed again after the first overflow.
  for (int round = 0; round < 2; ++round) {
    // The overflow is tried both ways: here managed code catches it and returns text, and below it
    // leaves managed code and arrives as a ClrException.
    EXPECT_EQ(Call("RecurseAndCatch", {}), ClrValue("caught"));
    try {
      Call("RecurseForEver", {});
      ADD_FAILURE() << "the recursion returned";
    } catch (const ClrException& e) {
      EXPECT_EQ(e.TypeName(), "System.StackOverflowException");
    }
    EXPECT_GT(Call("LastDepth", {}).AsInt32(), 1000) << "ordinary deep recursion still works";
    EXPECT_EQ(Call("Version", {}), ClrValue(1));
  }
}

}  // namespace
}  // namespace quarle::engine
