// Internal calls of Quarle.Native.TriggerNative: DragEventListener's callbacks and value as
// hot-fix code reaches them, and the pointer triggers' framework classes. Their settings and
// press state are FieldNative's, the long-press triggers' engine events EventNative's.
#include <mono/metadata/object.h>

#include <any>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "engine/clr/clr_object.h"
#include "engine/clr/clr_runtime.h"
#include "engine/core/game_object.h"
#include "hotfix/delegate_slots.h"
#include "hotfix/framework_classes.h"
#include "hotfix/live_object.h"
#include "hotfix/managed_component_types.h"
#include "hotfix/native_call.h"
#include "hotfix/native_fields.h"
#include "hotfix/ui_natives.h"
#include "ui/drag_event_listener.h"
#include "ui/inputs.h"
#include "ui/long_press_event_trigger.h"
#include "ui/long_press_or_click_event_trigger.h"

namespace quarle {
namespace {

using engine::ClrObject;

constexpr char kDrag[] = "the DragEventListener";

// DragEventListener's callbacks by the selector DragEventListener.cs shares.
constexpr DragEventListener::PointerDataDelegate DragEventListener::*kDragCallbacks[] = {
    &DragEventListener::onDrag, &DragEventListener::onBeginDrag, &DragEventListener::onEndDrag,
    &DragEventListener::onDrop, &DragEventListener::onClick};

DelegateSlots& Slots() {
  static DelegateSlots slots;
  return slots;
}

// The value hot-fix code gave is kept on the native listener as the managed object itself.
MonoObject* ArgOf(const DragEventListener& listener) {
  const auto* held = std::any_cast<ClrObject>(&listener.arg);
  return held != nullptr ? held->Get() : nullptr;
}

MonoObject* GetDragEventListener(std::int32_t gameObjectId, MonoObject* arg) {
  return NativeCall([&] {
    auto& go = LiveObject<engine::GameObject>(gameObjectId, "the game object");
    return FrameworkClasses::Wrap(
        DragEventListener::Get(&go, arg != nullptr ? std::any(ClrObject(arg)) : std::any()));
  });
}

MonoObject* GetArg(std::int32_t id) {
  return NativeCall([&] { return ArgOf(LiveObject<DragEventListener>(id, kDrag)); });
}

void SetArg(std::int32_t id, MonoObject* arg) {
  NativeCall([&] {
    LiveObject<DragEventListener>(id, kDrag).arg = arg != nullptr ? std::any(ClrObject(arg)) : std::any();
  });
}

void SetDragCallback(std::int32_t id, std::int32_t which, MonoObject* delegate) {
  NativeCall([&] {
    DragEventListener& listener = LiveObject<DragEventListener>(id, kDrag);
    FieldAt(kDragCallbacks, listener, which) =
        EventDataHandler<engine::PointerEventData>(delegate, "a DragEventListener callback");
    Slots().Set(id, which, delegate);
  });
}

MonoObject* GetDragCallback(std::int32_t id, std::int32_t which) { return Slots().Get(id, which); }

}  // namespace

void RegisterTriggerNatives() {
  using engine::ClrRuntime;
  ManagedComponentTypes::Register<DragEventListener>("DragEventListener");
  ManagedComponentTypes::Register<LongPressEventTrigger>("LongPressEventTrigger");
  ManagedComponentTypes::Register<LongPressOrClickEventTrigger>("LongPressOrClickEventTrigger");
  ManagedComponentTypes::Register<Inputs>("Inputs");
  const std::string prefix = "Quarle.Native.TriggerNative::";
  ClrRuntime::AddInternalCall(prefix + "GetDragEventListener", &GetDragEventListener);
  ClrRuntime::AddInternalCall(prefix + "GetArg", &GetArg);
  ClrRuntime::AddInternalCall(prefix + "SetArg", &SetArg);
  ClrRuntime::AddInternalCall(prefix + "SetDragCallback", &SetDragCallback);
  ClrRuntime::AddInternalCall(prefix + "GetDragCallback", &GetDragCallback);
}

}  // namespace quarle
