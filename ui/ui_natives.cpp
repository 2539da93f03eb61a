// Internal calls of Quarle.Native.UiNative. A hot-fix delegate assigned to a callback field is
// taken by its signature and called with a managed copy of the event data; the handler's Use()
// reaches the native event, and an error it raises is logged with its stack trace.
#include "ui/ui_natives.h"

#include <mono/metadata/object.h>

#include <stdexcept>

#include "engine/clr/clr_runtime.h"
#include "hotfix/delegate_adapters.h"
#include "hotfix/delegate_slots.h"
#include "hotfix/framework_classes.h"
#include "hotfix/hot_fix_listener.h"
#include "hotfix/live_object.h"
#include "hotfix/managed_component_types.h"
#include "hotfix/managed_event_data.h"
#include "hotfix/native_call.h"
#include "ui/event_listener.h"
#include "ui/lifecycle_dispatcher.h"
#include "ui/map_scroll_rect.h"

namespace quarle {
namespace {

using engine::ClrObject;

// Selectors shared with EventListener.cs.
enum Callback { kOnClick, kOnDown, kOnEnter, kOnExit, kOnUp, kOnSelect, kOnUpdateSelect, kOnMove };

// One table for every setter and getter here, built on first use. An entry is addressed by object
// id and slot number: 0 to 7 are the EventListener selectors, 8 is the zoom callback, and 9 to 12
// are the LifecycleDispatcher ones. A new callback needs a number outside these ranges, or it
// would replace another one on the same id.
DelegateSlots& Slots() {
  static DelegateSlots slots;
  return slots;
}

// A hot-fix handler of one kind of event data as the native callback.
template <typename Data>
std::function<void(Data&)> Handler(MonoObject* delegate) {
  // An empty result becomes an empty native callback, so the field then tests false instead of
  // holding a wrapper around nothing.
  std::function<void(ClrObject)> call = DelegateAdapters::Take<void(ClrObject)>(delegate);
  if (!call) return {};
  return [call = std::move(call)](Data& data) {
    GuardedHotFixCall("an EventListener callback", [&] {
      const ClrObject managed = ManagedEventData::Wrap(data);
      call(managed);
      // Copied back after the handler has run, because the handler worked on the managed copy. If
      // the call throws, control leaves the inner lambda first and this step is skipped.
      ManagedEventData::ReadBack(managed, data);
    });
  };
}

MonoObject* GetEventListener(std::int32_t gameObjectId) {
  return NativeCall([&] {
    auto& go = LiveObject<engine::GameObject>(gameObjectId, "the game object");
    return FrameworkClasses::Wrap(EventListener::Get(&go));
  });
}

// The callback fields by selector: the pointer ones, then the selection ones, then move.
constexpr EventListener::PointerDataDelegate EventListener::*kPointerFields[] = {
    &EventListener::onClick, &EventListener::onDown, &EventListener::onEnter, &EventListener::onExit,
    &EventListener::onUp};
// Indexed by selector minus kOnSelect, so the order must follow the enum: kOnUpdateSelect is 6, 6
// - 5 = 1, which gives onUpdateSelect.
constexpr EventListener::BaseDataDelegate EventListener::*kBaseFields[] = {&EventListener::onSelect,
                                                                           &EventListener::onUpdateSelect};

// Sets the native field first and then the slot. The field holds a std::function wrapped around
// the delegate, from which the delegate can't be recovered, so the slot keeps the original for
// GetCallback.
void SetCallback(std::int32_t id, std::int32_t which, MonoObject* delegate) {
  NativeCall([&] {
    EventListener& listener = LiveObject<EventListener>(id, "the EventListener");
    // The range test also bounds the table index: kOnUp gives 4, the last of the five pointer
    // fields.
    if (which >= kOnClick && which <= kOnUp) {
      listener.*kPointerFields[which - kOnClick] = Handler<engine::PointerEventData>(delegate);
    } else if (which == kOnSelect || which == kOnUpdateSelect) {
      listener.*kBaseFields[which - kOnSelect] = Handler<engine::BaseEventData>(delegate);
    } else if (which == kOnMove) {
      listener.onMove = Handler<engine::AxisEventData>(delegate);
    } else {
      throw std::invalid_argument("EventListener has no such callback");
    }
    // Reached only after a known selector. An unknown one has thrown by now, so the slot keeps
    // what it had.
    Slots().Set(id, which, delegate);
  });
}

MonoObject* GetCallback(std::int32_t id, std::int32_t which) { return Slots().Get(id, which); }

// The zoom callback's slot: after EventListener's.
constexpr std::int32_t kZoom = kOnMove + 1;

void SetZoomCallBack(std::int32_t id, MonoObject* delegate) {
  NativeCall([&] {
    MapScrollRect& map = LiveObject<MapScrollRect>(id, "the MapScrollRect");
    // Taken before _zoomCallBack is touched, so a throw here leaves both the old callback and its
    // slot in place.
    std::function<void(engine::Vector3)> call = DelegateAdapters::Take<void(engine::Vector3)>(delegate);
    if (call) {
      // The scale is passed by value and nothing is copied back, unlike the event data of Handler.
      map._zoomCallBack = [call = std::move(call)](engine::Vector3 scale) {
        GuardedHotFixCall("a MapScrollRect zoom callback", [&] { call(scale); });
      };
    } else {
      map._zoomCallBack = nullptr;
    }
    Slots().Set(id, kZoom, delegate);
  });
}

MonoObject* GetZoomCallBack(std::int32_t id) { return Slots().Get(id, kZoom); }

// LifecycleDispatcher's selectors (shared with LifecycleDispatcher.cs), and their slots after
// the zoom callback's.
enum Lifecycle { kOnEnableEvent, kOnDisableEvent, kOnDestroyEvent, kOnEvent };
// Lifecycle selectors start at 0 again, as the EventListener ones do, so they are shifted past
// them: kZoom is 8, the base is 9, and kOnEvent (3) lands in slot 12.
constexpr std::int32_t kLifecycleSlots = kZoom + 1;

// Indexed directly by selector, so the order must match the first three Lifecycle values. onEvent
// has another signature and is set in a branch of its own.
constexpr std::function<void()> LifecycleDispatcher::*kLifecycleFields[] = {
    &LifecycleDispatcher::onEnableEvent, &LifecycleDispatcher::onDisableEvent, &LifecycleDispatcher::onDestroyEvent};

void SetLifecycleCallback(std::int32_t id, std::int32_t which, MonoObject* delegate) {
  NativeCall([&] {
    LifecycleDispatcher& dispatcher = LiveObject<LifecycleDispatcher>(id, "the LifecycleDispatcher");
    if (which >= kOnEnableEvent && which <= kOnDestroyEvent) {
      std::function<void()> call = DelegateAdapters::Take<void()>(delegate);
      // The lambda is turned into a std::function explicitly because a lambda and nullptr have no
      // common type for the conditional operator.
      dispatcher.*kLifecycleFields[which] = call ? std::function<void()>([call = std::move(call)] {
        GuardedHotFixCall("a LifecycleDispatcher callback", [&] { call(); });
      })
                                                 : nullptr;
    } else if (which == kOnEvent) {
      // The adapter is asked for a string by value while the field passes a const reference; the
      // wrapper below bridges the two signatures.
      std::function<void(std::string)> call = DelegateAdapters::Take<void(std::string)>(delegate);
      dispatcher.onEvent = call ? std::function<void(const std::string&)>([call = std::move(call)](const std::string& name) {
        GuardedHotFixCall("a LifecycleDispatcher event", [&] { call(name); });
      })
                                : nullptr;
    } else {
      throw std::invalid_argument("LifecycleDispatcher has no such callback");
    }
    Slots().Set(id, kLifecycleSlots + which, delegate);
  });
}

MonoObject* GetLifecycleCallback(std::int32_t id, std::int32_t which) {
  return Slots().Get(id, kLifecycleSlots + which);
}

void Dispatch(std::int32_t id, MonoString* eventName) {
  // The name is converted inside NativeCall too, so a failure in the conversion takes the same
  // path as one in the look-up or the dispatch.
  NativeCall([&] { LiveObject<LifecycleDispatcher>(id, "the LifecycleDispatcher").Dispatch(TextOf(eventName)); });
}

}  // namespace

void RegisterUiNatives() {
  // The initialiser of a function-local static runs once, even with several threads calling, so
  // repeated calls of RegisterUiNatives add nothing twice.
  static const bool done = [] {
    using engine::ClrRuntime;
    ManagedComponentTypes::Register<EventListener>("EventListener");
    ManagedComponentTypes::Register<MapScrollRect>("MapScrollRect");
    ManagedComponentTypes::Register<LifecycleDispatcher>("LifecycleDispatcher");
    // The prefix and the names after it must match the managed declarations exactly, since Mono
    // binds internal calls by their full name.
    const std::string prefix = "Quarle.Native.UiNative::";
    ClrRuntime::AddInternalCall(prefix + "GetEventListener", &GetEventListener);
    ClrRuntime::AddInternalCall(prefix + "SetCallback", &SetCallback);
    ClrRuntime::AddInternalCall(prefix + "GetCallback", &GetCallback);
    ClrRuntime::AddInternalCall(prefix + "SetZoomCallBack", &SetZoomCallBack);
    ClrRuntime::AddInternalCall(prefix + "GetZoomCallBack", &GetZoomCallBack);
    ClrRuntime::AddInternalCall(prefix + "SetLifecycleCallback", &SetLifecycleCallback);
    ClrRuntime::AddInternalCall(prefix + "GetLifecycleCallback", &GetLifecycleCallback);
    ClrRuntime::AddInternalCall(prefix + "Dispatch", &Dispatch);
    RegisterCanvasNatives();
    RegisterOutletNatives();
    RegisterMapScrollNatives();
    return true;
  }();
  (void)done;
}

}  // namespace quarle
