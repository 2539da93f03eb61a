// Internal calls of Quarle.Native.EventNative: the events and values of the engine's Button,
// Slider, ScrollRect and InputField, and the long-press triggers' events, as hot-fix code
// reaches them. Listeners added from hot-fix code are
// kept with their delegates so RemoveListener can find them by delegate equality; the table
// forgets the entries of components that have been destroyed.
#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include <map>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/clr/clr_runtime.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"
#include "hotfix/delegate_adapters.h"
#include "hotfix/hot_fix_listener.h"
#include "hotfix/live_object.h"
#include "hotfix/managed_component_types.h"
#include "hotfix/native_call.h"
#include "hotfix/natives.h"
#include "ui/long_press_event_trigger.h"
#include "ui/long_press_or_click_event_trigger.h"

namespace quarle {
namespace {

using engine::ClrObject;
using engine::Vector2;

// Selectors shared with EventNative.cs.
enum Event {
  // The number picks a case in WithEvent and is also the second half of a listener table key, so a
  // new event needs a case there and a number of its own.
  kButtonClick = 0,
  kSliderValueChanged = 1,
  kScrollValueChanged = 2,
  kLongPress = 3,
  kPressOrClickLongPress = 4,
  kPressOrClickClick = 5,
  kPressOrClickDown = 6,
  kPressOrClickUp = 7,
  kInputValueChanged = 8,
  kInputEndEdit = 9,
};
// GetFloat and SetFloat test for the minimum and maximum only; any other number means the value.
enum FloatValue { kSliderValue = 0, kSliderMin = 1, kSliderMax = 2 };
enum VectorValue { kScrollNormalizedPosition = 0 };

// The id is what the engine event gave for the listener and is needed to remove it; the delegate
// is kept so that it can be found by equality.
struct Listener {
  int id;
  ClrObject delegate;
};
using Key = std::pair<int, int>;  // component instance id, event

// Built at first use. Each key holds its listeners in the order they were added.
std::map<Key, std::vector<Listener>>& Listeners() {
  static std::map<Key, std::vector<Listener>> listeners;
  return listeners;
}

// Sweeps only when the table has reached a threshold, then sets the next one from what is left,
// which keeps adding cheap. The first sweep comes at 16 keys; if 10 survive, the next waits for 10
// * 2 + 16 = 36. Keys are counted, not listeners.
void ForgetDestroyed() {
  static std::size_t checkedAt = 16;
  auto& table = Listeners();
  if (table.size() < checkedAt) return;
  std::erase_if(table, [](const auto& entry) { return !engine::Object::IsAlive(entry.first.first); });
  checkedAt = table.size() * 2 + 16;
}

template <typename T>
T& Live(std::int32_t id) {
  return LiveObject<T>(id, "the component");
}

// Null function pointers used as type tags: they are not called, but let the lambdas given to
// WithEvent deduce a listener's parameter types.
constexpr void (*kNoArgument)() = nullptr;
constexpr void (*kText)(std::string) = nullptr;

// Calls `f` with the engine event of (id, which) and what its listeners take.
template <typename F>
void WithEvent(std::int32_t id, std::int32_t which, F&& f) {
  // The events may differ in C++ type, so they are not returned; the callable is instantiated for
  // each case instead and must compile for all of them.
  switch (which) {
    case kButtonClick:
      return f(Live<engine::Button>(id).onClick, kNoArgument);
    case kSliderValueChanged:
      return f(Live<engine::Slider>(id).onValueChanged, static_cast<void (*)(float)>(nullptr));
    case kScrollValueChanged:
      return f(Live<engine::ScrollRect>(id).onValueChanged, static_cast<void (*)(Vector2)>(nullptr));
    case kLongPress:
      return f(Live<LongPressEventTrigger>(id).onLongPress, kNoArgument);
    case kPressOrClickLongPress:
      return f(Live<LongPressOrClickEventTrigger>(id).onLongPress, kNoArgument);
    case kPressOrClickClick:
      return f(Live<LongPressOrClickEventTrigger>(id).onClick, kNoArgument);
    case kPressOrClickDown:
      return f(Live<LongPressOrClickEventTrigger>(id).onDown, kNoArgument);
    case kPressOrClickUp:
      return f(Live<LongPressOrClickEventTrigger>(id).onUp, kNoArgument);
    case kInputValueChanged:
      return f(Live<engine::InputField>(id).onValueChanged, kText);
    case kInputEndEdit:
      return f(Live<engine::InputField>(id).onEndEdit, kText);
    default:
      throw std::invalid_argument("no such component event");
  }
}

// The wrapper owns the callable, since the engine event may run it long after AddListener has
// returned.
template <typename... A>
std::function<void(A...)> Guard(std::function<void(A...)> call) {
  return
      [call = std::move(call)](A... args) { GuardedHotFixCall("an event listener", [&] { call(args...); }); };
}

// Finds Equals on System.Object once, then resolves it against the first delegate's real class, so
// that its override runs. That delegate must not be null. An exception thrown by Equals counts as
// not equal.
bool DelegatesEqual(MonoObject* a, MonoObject* b) {
  static MonoMethod* equals = mono_class_get_method_from_name(mono_get_object_class(), "Equals", 1);
  void* args[] = {b};
  MonoObject* exception = nullptr;
  MonoObject* result = mono_runtime_invoke(mono_object_get_virtual_method(a, equals), a, args, &exception);
  return exception == nullptr && result != nullptr &&
         *static_cast<MonoBoolean*>(mono_object_unbox(result)) != 0;
}

void AddListener(std::int32_t id, std::int32_t which, MonoObject* call) {
  NativeCall([&] {
    if (call == nullptr) throw std::invalid_argument("AddListener: no listener");
    WithEvent(id, which, [&]<typename E, typename... A>(E& event, void (*)(A...)) {
      // The engine event comes first because the record needs the id it returns. The tag supplies
      // the parameter types: a slider's delegate is taken as void(float), a button's as void().
      const int listener = event.AddListener(Guard(DelegateAdapters::Take<void(A...)>(call)));
      ForgetDestroyed();
      Listeners()[{id, which}].push_back({listener, ClrObject(call)});
    });
  });
}

void RemoveListener(std::int32_t id, std::int32_t which, MonoObject* call) {
  NativeCall([&] {
    if (call == nullptr) return;
    WithEvent(id, which, [&]<typename E, typename Sig>(E& event, Sig) {
      auto& kept = Listeners()[{id, which}];
      // Removes at most one listener, the earliest equal one: with A, B, A kept, removing A leaves
      // B, A. The return right after the erase is needed, as the iterator is no longer valid.
      // Without a match the event is left alone.
      for (auto it = kept.begin(); it != kept.end(); ++it) {
        if (!DelegatesEqual(it->delegate.Get(), call)) continue;
        event.RemoveListener(it->id);
        kept.erase(it);
        return;
      }
    });
  });
}

// Hot-fix listeners only: what the component's own code or template added stays.
void RemoveAllListeners(std::int32_t id, std::int32_t which) {
  NativeCall([&] {
    WithEvent(id, which, [&]<typename E, typename Sig>(E& event, Sig) {
      // The ids must be used before the key is erased, as the table is where they are kept. For an
      // unknown key the subscript makes an empty list, which the erase takes out again.
      for (const Listener& listener : Listeners()[{id, which}]) event.RemoveListener(listener.id);
      Listeners().erase({id, which});
    });
  });
}

std::int32_t ListenerCount(std::int32_t id, std::int32_t which) {
  return NativeCall([&] {
    std::int32_t count = 0;
    // Asks the event itself and not the table, so the result can be above 0 right after
    // RemoveAllListeners.
    WithEvent(id, which, [&]<typename E, typename Sig>(E& event, Sig) {
      count = static_cast<std::int32_t>(event.listenerCount());
    });
    return count;
  });
}

// Reads the bytes in the box without conversion, so the managed side must box exactly a T.
template <typename T>
T Unboxed(MonoObject* argument, const char* what) {
  if (argument == nullptr) throw std::invalid_argument(std::string("this event takes a ") + what);
  return *static_cast<T*>(mono_object_unbox(argument));
}

// The event's argument: boxed for a value, the text itself for a text.
template <typename T>
T ArgumentOf(MonoObject* argument) {
  if constexpr (std::is_same_v<T, std::string>) {
    // A managed string is an object itself and is not boxed, so a cast of the pointer is enough.
    return TextOf(reinterpret_cast<MonoString*>(argument));
  } else if constexpr (std::is_same_v<T, float>) {
    return Unboxed<float>(argument, "float");
  } else {
    // Vector2 is the one type left, going by the tags WithEvent hands out.
    return Unboxed<T>(argument, "Vector2");
  }
}

void Invoke(std::int32_t id, std::int32_t which, MonoObject* argument) {
  NativeCall([&] {
    WithEvent(id, which, [&]<typename E, typename... A>(E& event, void (*)(A...)) {
      // Expands to one conversion per parameter, so an event without parameters ignores the
      // argument, null included.
      event.Invoke(ArgumentOf<std::decay_t<A>>(argument)...);
    });
  });
}

float GetFloat(std::int32_t id, std::int32_t which) {
  return NativeCall([&]() -> float {
    const engine::Slider& slider = Live<engine::Slider>(id);
    if (which == kSliderMin) return slider.minValue();
    if (which == kSliderMax) return slider.maxValue();
    return slider.value();
  });
}

void SetFloat(std::int32_t id, std::int32_t which, float value) {
  NativeCall([&] {
    engine::Slider& slider = Live<engine::Slider>(id);
    if (which == kSliderMin) return slider.SetMinValue(value);
    if (which == kSliderMax) return slider.SetMaxValue(value);
    slider.SetValue(value);
  });
}

// The normalized position is the only vector value offered, so the selector is left unread.
void GetVector2(std::int32_t id, std::int32_t /*which*/, Vector2* value) {
  NativeCall([&] { *value = Live<engine::ScrollRect>(id).normalizedPosition(); });
}

void SetVector2(std::int32_t id, std::int32_t /*which*/, const Vector2* value) {
  NativeCall([&] { Live<engine::ScrollRect>(id).SetNormalizedPosition(*value); });
}

}  // namespace

void RegisterEventNatives() {
  using engine::ClrRuntime;
  // InputField, whose events are served here too, is registered by RegisterEngineUiNatives, so
  // both functions must run before wrappers of all these types can get their own class.
  ManagedComponentTypes::Register<engine::Button>("Button");
  ManagedComponentTypes::Register<engine::Slider>("Slider");
  ManagedComponentTypes::Register<engine::ScrollRect>("ScrollRect");
  const std::string prefix = "Quarle.Native.EventNative::";
  // Each name must match an extern method of the managed class, and a change of signature has to
  // be made on both sides together.
  ClrRuntime::AddInternalCall(prefix + "AddListener", &AddListener);
  ClrRuntime::AddInternalCall(prefix + "RemoveListener", &RemoveListener);
  ClrRuntime::AddInternalCall(prefix + "RemoveAllListeners", &RemoveAllListeners);
  ClrRuntime::AddInternalCall(prefix + "ListenerCount", &ListenerCount);
  ClrRuntime::AddInternalCall(prefix + "Invoke", &Invoke);
  ClrRuntime::AddInternalCall(prefix + "GetFloat", &GetFloat);
  ClrRuntime::AddInternalCall(prefix + "SetFloat", &SetFloat);
  ClrRuntime::AddInternalCall(prefix + "GetVector2", &GetVector2);
  ClrRuntime::AddInternalCall(prefix + "SetVector2", &SetVector2);
}

}  // namespace quarle
