// The interpreter bindings' delegates, in both execution engines: a hot-fix delegate of every
// adapter signature and of every target delegate type is taken by native code as a C++
// function and called, with what it received and answered checked (BindingCases.cs holds the
// table); unadapted signatures are refused by name; a native worker thread may call a hot-fix
// delegate.

#include <mono/metadata/class.h>
#include <mono/metadata/object.h>
#include <mono/metadata/reflection.h>

#include <charconv>
#include <chrono>
#include <cstring>
#include <functional>
#include <map>
#include <thread>

#include "engine/clr/clr_arguments.h"
#include "engine/clr/clr_error.h"
#include "engine/clr/clr_type.h"
#include "engine/ui/event_data.h"
#include "hotfix/delegate_adapters.h"
#include "hotfix/delegate_converters.h"
#include "hotfix/managed_event_data.h"
#include "tests/hotfix/hot_fix_test_support.h"

namespace quarle::testing {
namespace {

using engine::ClrObject;
using engine::ClrValue;
using engine::Vector2;
using engine::Vector2Int;
using engine::Vector3;

const char* kCases = "HotFix_Quarle.BindingCases";

// Copies a boxed value's bytes straight into T. T must be trivially copyable and laid out like the
// managed value type, since nothing here checks the type or size of the box.
template <typename T>
T Unbox(const ClrValue& value) {
  T out{};
  std::memcpy(&out, mono_object_unbox(value.AsObject().Get()), sizeof out);
  return out;
}

// A row's argument as the C++ type the adapter takes.
template <typename A>
A Argument(const ClrValue& value) {
  if constexpr (std::is_same_v<A, bool>) {
    return value.AsBool();
  } else if constexpr (std::is_same_v<A, std::int32_t>) {
    return value.AsInt32();
  } else if constexpr (std::is_same_v<A, float>) {
    return value.AsFloat();
  } else if constexpr (std::is_same_v<A, std::string>) {
    return value.AsString();
  } else if constexpr (std::is_same_v<A, ClrObject>) {
    // A text handed as an object parameter (a sender) is a string object.
    return ClrObject(engine::ClrArguments::Box(value));
  } else if constexpr (std::is_same_v<A, ClrKeyValuePair<std::int32_t, ClrObject>>) {
    // This pair can't be copied as raw bytes, because its second half is an object reference that
    // has to end up in a ClrObject. Mono hands out the fields in the order of the class: the null
    // cursor starts at the first, taken as the key, and the next call goes on to the second, taken
    // as the value.
    MonoObject* box = value.AsObject().Get();
    void* cursor = nullptr;
    MonoClassField* key = mono_class_get_fields(mono_object_get_class(box), &cursor);
    MonoClassField* item = mono_class_get_fields(mono_object_get_class(box), &cursor);
    A pair;
    mono_field_get_value(box, key, &pair.Key);
    MonoObject* held = nullptr;
    mono_field_get_value(box, item, &held);
    pair.Value = ClrObject(held);
    return pair;
  } else {
    return Unbox<A>(value);  // vectors, KeyValuePair<int, int>, enumerations
  }
}

// Writes a result as text for comparison with the row's expected text. Booleans are spelled as
// .NET spells them, and to_chars gives the shortest text that reads back as the same float,
// whatever the locale: 0.5f becomes 0.5.
template <typename R>
std::string ResultText(const R& result) {
  if constexpr (std::is_same_v<R, bool>) {
    return result ? "True" : "False";
  } else if constexpr (std::is_same_v<R, float>) {
    char text[32];
    return std::string(text, std::to_chars(text, text + sizeof text, result).ptr);
  } else if constexpr (std::is_same_v<R, std::int32_t>) {
    return std::to_string(result);
  } else if constexpr (std::is_same_v<R, std::string>) {
    return result;
  } else {
    return result.ToString();
  }
}

using Caller = std::function<std::string(MonoObject*, const std::vector<ClrValue>&)>;

// Pairs a signature's text with a function that hides its C++ types, so that callers of different
// signatures fit in one map. The function takes the delegate as a std::function, converts each
// argument to its parameter type and turns the result into text.
template <typename R, typename... A>
std::pair<std::string, Caller> CallerOf() {
  Caller call = [](MonoObject* delegate, const std::vector<ClrValue>& args) -> std::string {
    // Checked first, because the expansion below indexes args up to the number of parameters.
    if (args.size() != sizeof...(A)) return "wrong argument count";
    const std::function<R(A...)> f = DelegateAdapters::Take<R(A...)>(delegate);
    // The index sequence pairs parameters with arguments: for an int and a string parameter,
    // args[0] is converted as the int and args[1] as the string.
    return [&]<std::size_t... I>(std::index_sequence<I...>)->std::string {
      if constexpr (std::is_void_v<R>) {
        f(Argument<A>(args[I])...);
        return "";
      } else {
        return ResultText(f(Argument<A>(args[I])...));
      }
    }
    (std::index_sequence_for<A...>{});
  };
  return {DelegateAdapters::SignatureText<R, A...>(), std::move(call)};
}

// A C++ caller for every signature the bindings register.
const std::map<std::string, Caller>& Callers() {
  using I = std::int32_t;
  using S = std::string;
  using O = ClrObject;
  using IntPair = ClrKeyValuePair<I, I>;
  using ObjectPair = ClrKeyValuePair<I, O>;
  // Keyed by the signature text that DelegateAdapters also gives for a delegate, which is how Run
  // finds the caller. Built once, on the first use.
  static const std::map<std::string, Caller> callers = {
      CallerOf<void>(),
      CallerOf<void, O>(),
      CallerOf<bool>(),
      CallerOf<void, I>(),
      CallerOf<void, bool>(),
      CallerOf<void, Vector2>(),
      CallerOf<void, Vector2Int>(),
      CallerOf<float, Vector2>(),
      CallerOf<void, float>(),
      CallerOf<void, I, S>(),
      CallerOf<I, O>(),
      CallerOf<float, O>(),
      CallerOf<bool, O>(),
      CallerOf<S, O>(),
      CallerOf<O, O>(),
      CallerOf<I, O, O>(),
      CallerOf<I, IntPair, IntPair>(),
      CallerOf<I, ObjectPair>(),
      CallerOf<O, ObjectPair>(),
      CallerOf<float>(),
      CallerOf<I>(),
      CallerOf<void, bool, I>(),
      CallerOf<void, S, O>(),
      CallerOf<I, I, I>(),
      CallerOf<void, S>(),
      CallerOf<void, S, S>(),
      CallerOf<void, O, O>(),
      CallerOf<void, O, I>(),
      CallerOf<void, Vector3>(),
      CallerOf<void, SocketError>(),
      CallerOf<void, S, S, float>(),
      CallerOf<I, S, S>(),
  };
  return callers;
}

// Runs the rows of the managed case table. A row is an object array with the delegate, the
// expected text and then the arguments; Run unpacks it, calls the delegate through the matching
// caller and puts together what the delegate saw and what it returned.
class Delegates : public HotFixEngineTest {
 protected:
  // The event data a row names by a marker text, as the event system would hand it.
  ClrValue Materialize(const ClrValue& value) {
    // Only texts can be markers. Other kinds pass through, and so does a text that matches none of
    // the three.
    if (value.Kind() != engine::ClrValueKind::String) return value;
    if (value.AsString() == "base") return ManagedEventData::Wrap(engine::BaseEventData());
    if (value.AsString() == "pointer") {
      engine::PointerEventData pointer;
      pointer.position = {10, 20};
      return ManagedEventData::Wrap(pointer);
    }
    if (value.AsString() == "axis") {
      engine::AxisEventData axis;
      axis.moveDir = engine::MoveDirection::Up;
      return ManagedEventData::Wrap(axis);
    }
    return value;
  }

  // Takes the row's delegate by its signature, calls it, and answers what that gave.
  std::string Run(const ClrValue& rowValue, std::string* expected, MonoObject** delegate) {
    // The delegate and the expected text go out through the pointers before the call, so the tests
    // can still use them when no caller is found.
    MonoArray* row = reinterpret_cast<MonoArray*>(rowValue.AsObject().Get());
    *delegate = mono_array_get(row, MonoObject*, 0);
    *expected = engine::ClrArguments::ResultOf(mono_array_get(row, MonoObject*, 1)).AsString();
    std::vector<ClrValue> args;
    for (uintptr_t i = 2; i < mono_array_length(row); ++i)
      args.push_back(Materialize(engine::ClrArguments::ResultOf(mono_array_get(row, MonoObject*, i))));
    const std::string signature = DelegateAdapters::SignatureOf(*delegate);
    const auto caller = Callers().find(signature);
    // Returned as the result, so that the comparison fails and shows the signature.
    if (caller == Callers().end()) return "no caller for " + signature;
    const std::string result = caller->second(*delegate, args);
    // Seen is read after the call, as the delegate fills it while it runs. A void delegate leaves
    // nothing after the equals sign.
    return Text(kCases, "Seen") + "=" + result;
  }
};

TEST_P(Delegates, EveryAdapterSignatureIsTakenAndCalledWithItsArgumentsAndResult) {
  for (const std::string& signature : DelegateAdapters::Signatures())
    EXPECT_TRUE(Callers().contains(signature)) << "the test has no caller for " << signature;
  // Rows 0 to 43 are 44 cases for 32 callers, so some signatures come up more than once.
  for (int row = 0; row <= 43; ++row) {
    SCOPED_TRACE("adapter " + std::to_string(row));
    std::string expected;
    MonoObject* delegate = nullptr;
    // Keep this value in scope: delegate is a bare pointer to an object that the row refers to.
    const ClrValue value = Call(kCases, "Adapter", {ClrValue(row)});
    ASSERT_FALSE(value.IsNull());
    // EXPECT_EQ takes its operands by reference, so expected is compared after Run has filled it.
    // The outer check turns an exception into a failure of this row and lets the loop go on.
    EXPECT_NO_THROW(EXPECT_EQ(Run(value, &expected, &delegate), expected));
    EXPECT_TRUE(DelegateAdapters::IsRegistered(DelegateAdapters::SignatureOf(delegate)));
  }
}

TEST_P(Delegates, EveryTargetDelegateTypeIsTakenAsTheSignatureItWraps) {
  const auto table = DelegateConverters::Table();
  // Has to stop the test on a mismatch, since the loop indexes the table: rows count from 1, so
  // row 26 is table[25].
  ASSERT_EQ(table.size(), 26u);
  for (int row = 1; row <= 26; ++row) {
    const DelegateConverter& converter = table[row - 1];
    SCOPED_TRACE(std::string("converter ") + std::to_string(row) + " " + converter.target);
    const ClrValue value = Call(kCases, "Target", {ClrValue(row)});
    if (value.IsNull()) {
      EXPECT_TRUE(converter.optional) << "only optional target types may be missing from the fixture";
      continue;
    }
    std::string expected;
    MonoObject* delegate = nullptr;
    EXPECT_EQ(Run(value, &expected, &delegate), expected);
    EXPECT_EQ(DelegateAdapters::SignatureOf(delegate), converter.wraps);
    // The delegate is of the row's type itself, not of a stand-in with the same signature (for
    // the rows over "an interpreted object", of the same generic type over a hot-fix class).
    std::string name = converter.target;
    // Mono takes the name as a writable buffer, so it gets a copy and not the table's own text.
    MonoType* target = mono_reflection_type_from_name(name.data(), ilr->appdomain()->Assemblies()[0].Image());
    ASSERT_NE(target, nullptr);
    const std::string actual = engine::ClrType::NameOf(mono_object_get_class(delegate));
    const std::string wanted = engine::ClrType::NameOf(mono_class_from_mono_type(target));
    // Here just the part before the bracket is compared, so that, for example, System.Predicate
    // over a hot-fix class would match System.Predicate over System.Object.
    if (wanted.ends_with("<System.Object>")) {
      EXPECT_EQ(actual.substr(0, actual.find('<')), wanted.substr(0, wanted.find('<')));
    } else {
      EXPECT_EQ(actual, wanted);
    }
  }
  // Every row this framework defines passed the start-up check; the rest are the optional ones.
  for (const std::string& missing : DelegateConverters::Check(ilr->appdomain()->Assemblies()[0])) {
    const auto row =
        std::find_if(table.begin(), table.end(), [&](const auto& c) { return c.target == missing; });
    ASSERT_NE(row, table.end());
    EXPECT_TRUE(row->optional) << missing;
  }
}

TEST_P(Delegates, SignaturesWithoutAnAdapterAreRefusedByName) {
  const ClrObject unadapted = Call(kCases, "Unadapted").AsObject();
  try {
    // The requested signature is a registered one; the refusal comes from the delegate's own,
    // which takes an Int16.
    DelegateAdapters::Take<void(std::int32_t)>(unadapted.Get());
    FAIL() << "an Action<short> was taken";
  } catch (const std::invalid_argument& e) {
    EXPECT_EQ(std::string(e.what()),
              "no delegate adapter is registered for System.Void(System.Int16) (delegate type "
              "System.Action<System.Int16>); the framework takes delegates of registered signatures only");
  }
  // A native Take of a signature nobody registered names the delegate's signature and its own.
  const ClrObject action = Call(kCases, "Throwing").AsObject();
  try {
    DelegateAdapters::Take<void(double)>(action.Get());
    FAIL() << "an Action<int> was taken as void(double)";
  } catch (const std::invalid_argument& e) {
    EXPECT_NE(std::string(e.what()).find("where System.Void(System.Double) is expected"), std::string::npos)
        << e.what();
  }
}

TEST_P(Delegates, AHotFixDelegateRunsOnANativeWorkerThreadAndItsErrorComesBack) {
  const ClrValue row = Call(kCases, "Adapter", {ClrValue(4)});
  MonoObject* delegate = mono_array_get(reinterpret_cast<MonoArray*>(row.AsObject().Get()), MonoObject*, 0);
  std::function<void(std::int32_t)> call = DelegateAdapters::Take<void(std::int32_t)>(delegate);
  std::function<void(std::int32_t)> failing =
      DelegateAdapters::Take<void(std::int32_t)>(Call(kCases, "Throwing").AsObject().Get());
  std::string error;
  std::thread worker([&] {
    call(11);
    call(12);
    // The exception has to be caught on this thread, since one that leaves a std::thread's
    // function ends the process.
    try {
      failing(3);
    } catch (const engine::ClrException& e) {
      error = e.Message();
    }
    // The thread's copies go with it: their handles are released off the main thread.
    call = nullptr;
    failing = nullptr;
  });
  // The join also makes the worker's write to error visible before it is read below.
  worker.join();
  EXPECT_EQ(Text(kCases, "Seen"), "11 12");
  EXPECT_EQ(error, "listener 3");
}

TEST_P(Delegates, ThreadAndSocketCallbacksOfHotFixCodeRunOnThreadsOfTheirOwn) {
  Call("HotFix_Quarle.ThreadCases", "Start");
  const std::string all =
      "accepted on own thread|received 1 byte 42 Success on own thread|thread start on own thread";
  // The callbacks arrive on other threads at no fixed time, so the events are polled for up to
  // five seconds. On a timeout the comparison after the loop shows what did arrive.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  std::string events;
  while ((events = Text("HotFix_Quarle.ThreadCases", "Events")) != all &&
         std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  EXPECT_EQ(events, all);
}

TEST_P(Delegates, HotFixCodeSortsAndSearchesWithItsOwnComparisonsAndPredicates) {
  EXPECT_EQ(Text(kCases, "Sort"), "Bow,Shield,Sword 1 Shield");
}

// Runs each test above once per execution engine.
INSTANTIATE_TEST_SUITE_P(Engines, Delegates, BothEngines(), EngineName);

}  // namespace
}  // namespace quarle::testing
