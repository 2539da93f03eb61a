// Internal calls of Quarle.Native.UiNative. A hot-fix delegate assigned to a callback field is
// taken by its signature and called with a managed copy of the event data; the handler's Use()
// reaches the native event, and an error it raises is logged with its stack trace.
#include "hotfix/ui_natives.h"

#include <mono/metadata/object.h>

#include <stdexcept>

#include "engine/clr/clr_runtime.h"
#include "hotfix/delegate_adapters.h"
#include "hotfix/delegate_slots.h"
#include "hotfix/framework_classes.h"
#include "hotfix/hot_fix_listener.h"
#include "hotfix/live_object.h"
#include "hotfix/managed_component_types.h"
#include "hotfix/native_call.h"
#include "ui/custom_scroll.h"
#include "ui/drag_dir_event_trigger.h"
#include "ui/event_listener.h"
#include "ui/lifecycle_dispatcher.h"
#include "ui/map_scroll_rect.h"

namespace quarle {
namespace {

using engine::ClrObject;

// Selectors shared with EventListener.cs.
enum Callback { kOnClick, kOnDown, kOnEnter, kOnExit, kOnUp, kOnSelect, kOnUpdateSelect, kOnMove };

// One table for all callbacks set in this file, keyed by instance id and slot number and built on
// first use. A std::function can't give back the delegate inside it, so each setter also stores
// the delegate here for its getter to return.
DelegateSlots& Slots() {
  static DelegateSlots slots;
  return slots;
}

// Data is the event class the field's callback takes, so each branch of SetCallback names the one
// that fits its field.
template <typename Data>
std::function<void(Data&)> Handler(MonoObject* delegate) {
  return EventDataHandler<Data>(delegate, "an EventListener callback");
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
// Entries follow the enum, because SetCallback indexes with which - kOnSelect: kOnUpdateSelect is
// 6 and kOnSelect 5, which gives 1.
constexpr EventListener::BaseDataDelegate EventListener::*kBaseFields[] = {&EventListener::onSelect,
                                                                           &EventListener::onUpdateSelect};

// The selector falls in one of three groups, each with its own event data type, and is made
// relative to the start of its group. 3 (kOnExit) picks kPointerFields[3], 5 picks kBaseFields[0],
// and 7 is onMove, which has no table.
void SetCallback(std::int32_t id, std::int32_t which, MonoObject* delegate) {
  NativeCall([&] {
    EventListener& listener = LiveObject<EventListener>(id, "the EventListener");
    if (which >= kOnClick && which <= kOnUp) {
      listener.*kPointerFields[which - kOnClick] = Handler<engine::PointerEventData>(delegate);
    } else if (which == kOnSelect || which == kOnUpdateSelect) {
      listener.*kBaseFields[which - kOnSelect] = Handler<engine::BaseEventData>(delegate);
    } else if (which == kOnMove) {
      listener.onMove = Handler<engine::AxisEventData>(delegate);
    } else {
      throw std::invalid_argument("EventListener has no such callback");
    }
    // Reached only once the native field is set. An unknown selector has thrown by then, so the
    // slot and the field don't drift apart.
    Slots().Set(id, which, delegate);
  });
}

// Answers from the slots alone, without looking up the component or reading its field.
MonoObject* GetCallback(std::int32_t id, std::int32_t which) { return Slots().Get(id, which); }

// The zoom callback's slot: after EventListener's.
constexpr std::int32_t kZoom = kOnMove + 1;

// The zoom callback takes a Vector3 and has slot 8, right after the eight selectors 0 to 7 of
// EventListener.
void SetZoomCallBack(std::int32_t id, MonoObject* delegate) {
  NativeCall([&] {
    LiveObject<MapScrollRect>(id, "the MapScrollRect")._zoomCallBack =
        Guarded<engine::Vector3>(delegate, "a MapScrollRect zoom callback");
    Slots().Set(id, kZoom, delegate);
  });
}

MonoObject* GetZoomCallBack(std::int32_t id) { return Slots().Get(id, kZoom); }

// LifecycleDispatcher's selectors (shared with LifecycleDispatcher.cs), and their slots after
// the zoom callback's.
enum Lifecycle { kOnEnableEvent, kOnDisableEvent, kOnDestroyEvent, kOnEvent };
// Slots are laid end to end so that the groups don't overlap: with zoom at 8, the lifecycle
// callbacks take 9 to 12, CustomScroll's actions 13 to 16, and DragDirEventTrigger's drag and
// click 17 and 18. Each start is computed from the group before it.
constexpr std::int32_t kLifecycleSlots = kZoom + 1;

// Only the three callbacks without arguments, in enum order. kOnEvent is not here because its
// callback takes the event's name, so SetLifecycleCallback handles it apart.
constexpr std::function<void()> LifecycleDispatcher::*kLifecycleFields[] = {
    &LifecycleDispatcher::onEnableEvent, &LifecycleDispatcher::onDisableEvent, &LifecycleDispatcher::onDestroyEvent};

// Sets the callback field `which` of a table of callbacks without arguments, and its slot.
template <typename C, std::size_t N>
void SetAction(std::function<void()> C::* const (&fields)[N], const char* what, C& component, std::int32_t which,
               std::int32_t slot, MonoObject* delegate) {
  // The negative test comes before the cast, which would turn -1 into a huge number. N is taken
  // from the table itself, so a longer table widens the range. The caller has already computed the
  // slot from the same selector, but it is used only after this check.
  if (which < 0 || static_cast<std::size_t>(which) >= N) throw std::invalid_argument("no such callback");
  component.*fields[which] = Guarded<>(delegate, what);
  // The key is the component's own id, the one by which its caller looked it up, so the getters
  // find the delegate by the id they are given.
  Slots().Set(component.GetInstanceID(), slot, delegate);
}

void SetLifecycleCallback(std::int32_t id, std::int32_t which, MonoObject* delegate) {
  NativeCall([&] {
    LifecycleDispatcher& dispatcher = LiveObject<LifecycleDispatcher>(id, "the LifecycleDispatcher");
    // Selector 3 ends here with slot 12. Selectors 0 to 2 go through the table, and there a 4 is
    // refused.
    if (which == kOnEvent) {
      dispatcher.onEvent = Guarded<const std::string&>(delegate, "a LifecycleDispatcher event");
      Slots().Set(id, kLifecycleSlots + which, delegate);
    } else {
      SetAction(kLifecycleFields, "a LifecycleDispatcher callback", dispatcher, which, kLifecycleSlots + which, delegate);
    }
  });
}

MonoObject* GetLifecycleCallback(std::int32_t id, std::int32_t which) {
  return Slots().Get(id, kLifecycleSlots + which);
}

void Dispatch(std::int32_t id, MonoString* eventName) {
  NativeCall([&] { LiveObject<LifecycleDispatcher>(id, "the LifecycleDispatcher").Dispatch(TextOf(eventName)); });
}

// CustomScroll's actions (selectors shared with CustomScroll.cs), slots after the lifecycle's.
constexpr std::int32_t kCustomScrollSlots = kLifecycleSlots + kOnEvent + 1;
// The order gives the selectors, 0 for BGMoveAction to 3 for UpdateAction. The slots of
// DragDirEventTrigger start after the size of this table, so a fifth action would move them along.
constexpr std::function<void()> CustomScroll::*kCustomScrollActions[] = {
    &CustomScroll::BGMoveAction, &CustomScroll::DragAction, &CustomScroll::ZoomAction, &CustomScroll::UpdateAction};

void SetScrollAction(std::int32_t id, std::int32_t which, MonoObject* delegate) {
  NativeCall([&] {
    SetAction(kCustomScrollActions, "a CustomScroll action", LiveObject<CustomScroll>(id, "the CustomScroll"), which,
              kCustomScrollSlots + which, delegate);
  });
}

MonoObject* GetScrollAction(std::int32_t id, std::int32_t which) { return Slots().Get(id, kCustomScrollSlots + which); }

// DragDirEventTrigger's onDrag and onClick, in the two slots after CustomScroll's.
constexpr std::int32_t kDragDirDrag = kCustomScrollSlots + std::size(kCustomScrollActions), kDragDirClick = kDragDirDrag + 1;

// The two callbacks differ in type, a click without arguments and a drag with a Vector2Int, so a
// flag and two branches take the place of a table.
void SetDragDirCallback(std::int32_t id, MonoBoolean click, MonoObject* delegate) {
  NativeCall([&] {
    DragDirEventTrigger& trigger = LiveObject<DragDirEventTrigger>(id, "the DragDirEventTrigger");
    if (click) {
      trigger.onClick = Guarded<>(delegate, "a DragDirEventTrigger click");
    } else {
      trigger.onDrag = Guarded<engine::Vector2Int>(delegate, "a DragDirEventTrigger drag");
    }
    // GetDragDirCallback picks the slot with the same condition; the two must stay alike, or a
    // getter would return the other callback.
    Slots().Set(id, click ? kDragDirClick : kDragDirDrag, delegate);
  });
}

MonoObject* GetDragDirCallback(std::int32_t id, MonoBoolean click) {
  return Slots().Get(id, click ? kDragDirClick : kDragDirDrag);
}

}  // namespace

void RegisterUiNatives() {
  // The initializer of a function-local static runs once, so repeated calls register nothing
  // twice. If it throws, the static stays uninitialized and the next call runs the whole list
  // again.
  static const bool done = [] {
    using engine::ClrRuntime;
    ManagedComponentTypes::Register<EventListener>("EventListener");
    ManagedComponentTypes::Register<MapScrollRect>("MapScrollRect");
    ManagedComponentTypes::Register<LifecycleDispatcher>("LifecycleDispatcher");
    ManagedComponentTypes::Register<CustomScroll>("CustomScroll");
    ManagedComponentTypes::Register<DragDirEventTrigger>("DragDirEventTrigger");
    const std::string prefix = "Quarle.Native.UiNative::";
    ClrRuntime::AddInternalCall(prefix + "GetEventListener", &GetEventListener);
    ClrRuntime::AddInternalCall(prefix + "SetCallback", &SetCallback);
    ClrRuntime::AddInternalCall(prefix + "GetCallback", &GetCallback);
    ClrRuntime::AddInternalCall(prefix + "SetZoomCallBack", &SetZoomCallBack);
    ClrRuntime::AddInternalCall(prefix + "GetZoomCallBack", &GetZoomCallBack);
    ClrRuntime::AddInternalCall(prefix + "SetLifecycleCallback", &SetLifecycleCallback);
    ClrRuntime::AddInternalCall(prefix + "GetLifecycleCallback", &GetLifecycleCallback);
    ClrRuntime::AddInternalCall(prefix + "Dispatch", &Dispatch);
    ClrRuntime::AddInternalCall(prefix + "SetScrollAction", &SetScrollAction);
    ClrRuntime::AddInternalCall(prefix + "GetScrollAction", &GetScrollAction);
    ClrRuntime::AddInternalCall(prefix + "SetDragDirCallback", &SetDragDirCallback);
    ClrRuntime::AddInternalCall(prefix + "GetDragDirCallback", &GetDragDirCallback);
    // The other groups of UI calls are registered from here, among them the map's and the field
    // tables', so they share the same run-once guard.
    RegisterCanvasNatives();
    RegisterOutletNatives();
    RegisterMapScrollNatives();
    RegisterWidgetNatives();
    RegisterTextPathNatives();
    RegisterTriggerNatives();
    RegisterSceneWidgetNatives();
    RegisterFieldNatives();
    return true;
  }();
  (void)done;
}

}  // namespace quarle
