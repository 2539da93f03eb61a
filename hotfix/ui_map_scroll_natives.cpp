// Internal calls of Quarle.Native.MapNative: MapScrollRect's moves (MoveToTarget, LookAt,
// UnLookAt), its scrolling switch and two-finger zoom preparation, and its public fields as
// hot-fix code reads and writes them, each kind of field by a selector shared with
// MapScrollRect.cs; begin-drag and drag events hot-fix code hands on. The end callback of a move is the hot-fix delegate, called once; an
// error it raises is logged with its stack trace.
#include <mono/metadata/appdomain.h>
#include <mono/metadata/object.h>

#include <cstdint>
#include <stdexcept>
#include <string>

#include "engine/clr/clr_runtime.h"
#include "engine/core/rect_transform.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic_raycaster.h"
#include "hotfix/framework_classes.h"
#include "hotfix/live_object.h"
#include "hotfix/managed_event_data.h"
#include "hotfix/native_call.h"
#include "hotfix/native_fields.h"
#include "hotfix/ui_natives.h"
#include "ui/map_scroll_rect.h"

namespace quarle {
namespace {

using engine::RectTransform;
using engine::Vector2;
using engine::Vector3;

// A named array and not a literal, since MethodCall also takes it as a template argument for
// UnLookAt.
constexpr char kMap[] = "the MapScrollRect";

// Each call finds the map again by its id. No pointer to it is kept between calls, so a map
// destroyed in the meantime is not reached through an old address.
MapScrollRect& LiveMap(std::int32_t id) { return LiveObject<MapScrollRect>(id, kMap); }

// Null from FindById, or an object that is no RectTransform, comes out as null. The callers pass
// that null on, so SetRect can use it to empty a field.
RectTransform* RectOrNull(std::int32_t id) {
  return dynamic_cast<RectTransform*>(engine::Object::FindById(id));
}

// The index is the selector shared with MapScrollRect.cs: 0 is scaleUnit, 1 MaxScale, 10
// NewDistance. Keep the order and add at the end. constexpr fixes the member pointers, not the
// floats they lead to, so the setter can use the same table.
constexpr float MapScrollRect::*kFloats[] = {
    &MapScrollRect::scaleUnit,        &MapScrollRect::MaxScale,       &MapScrollRect::MinScale,
    &MapScrollRect::scaleOffset,      &MapScrollRect::autoInitSpeed,  &MapScrollRect::VistaMoveSpeed,
    &MapScrollRect::CloseShotMoveSpeed, &MapScrollRect::MaxScaleOffces, &MapScrollRect::MinScaleOffces,
    &MapScrollRect::distance,         &MapScrollRect::NewDistance};
// These are plain bool members, so the calls convert from and to MonoBoolean, unlike the tables in
// FieldNative.
constexpr bool MapScrollRect::*kFlags[] = {&MapScrollRect::IsEnabledDrag, &MapScrollRect::IsLock,
                                           &MapScrollRect::IsStartScale,  &MapScrollRect::IsInitScale,
                                           &MapScrollRect::IsLookAt,      &MapScrollRect::IsReadVisualAreaPos};
constexpr Vector3 MapScrollRect::*kVector3s[] = {&MapScrollRect::WorldPos, &MapScrollRect::LookAtBeforeConnetPos,
                                                 &MapScrollRect::LookAtBeforeConnetScale};
constexpr Vector2 MapScrollRect::*kVector2s[] = {&MapScrollRect::VistaPos, &MapScrollRect::CloseShotPos};
constexpr engine::ObjectRef<RectTransform> MapScrollRect::*kRects[] = {
    &MapScrollRect::visualArea, &MapScrollRect::Vista, &MapScrollRect::CloseShot, &MapScrollRect::anchorsPoint};

// FieldAt gives a reference to the member that the selector picks, which is why it can stand on
// the left of the assignment in SetFloat as well. Selector 1 reads MaxScale.
float GetFloat(std::int32_t id, std::int32_t which) {
  return NativeCall([&] { return FieldAt(kFloats, LiveMap(id), which); });
}
void SetFloat(std::int32_t id, std::int32_t which, float value) {
  NativeCall([&] { FieldAt(kFloats, LiveMap(id), which) = value; });
}
MonoBoolean GetFlag(std::int32_t id, std::int32_t which) {
  // The return type is spelled out so that the lambda yields a MonoBoolean; otherwise it would be
  // deduced from the field as bool.
  return NativeCall([&]() -> MonoBoolean { return FieldAt(kFlags, LiveMap(id), which); });
}
void SetFlag(std::int32_t id, std::int32_t which, MonoBoolean value) {
  NativeCall([&] { FieldAt(kFlags, LiveMap(id), which) = value != 0; });
}
void GetVector3(std::int32_t id, std::int32_t which, Vector3* value) {
  NativeCall([&] { *value = FieldAt(kVector3s, LiveMap(id), which); });
}
void SetVector3(std::int32_t id, std::int32_t which, const Vector3* value) {
  NativeCall([&] { FieldAt(kVector3s, LiveMap(id), which) = *value; });
}
void GetVector2(std::int32_t id, std::int32_t which, Vector2* value) {
  NativeCall([&] { *value = FieldAt(kVector2s, LiveMap(id), which); });
}
void SetVector2(std::int32_t id, std::int32_t which, const Vector2* value) {
  NativeCall([&] { FieldAt(kVector2s, LiveMap(id), which) = *value; });
}
MonoObject* GetRect(std::int32_t id, std::int32_t which) {
  // The ObjectRef is resolved at the time of the call, and its target goes back as a framework
  // object, not as an id.
  return NativeCall([&] { return FrameworkClasses::Wrap(FieldAt(kRects, LiveMap(id), which).Get()); });
}
void SetRect(std::int32_t id, std::int32_t which, std::int32_t rectId) {
  // Reading gives an object but writing takes an id. An id that finds no RectTransform stores
  // null.
  NativeCall([&] { FieldAt(kRects, LiveMap(id), which) = RectOrNull(rectId); });
}

// WorldPosVisualArea: index 0 the lower-left corner, 1 the upper-right.
void GetVisualArea(std::int32_t id, std::int32_t corner, Vector2* value) {
  // at() checks the range: a corner of 2 or more in a two-corner list throws std::out_of_range,
  // and so does -1, because the cast turns it into a huge index.
  NativeCall([&] { *value = LiveMap(id).WorldPosVisualArea.at(static_cast<std::size_t>(corner)); });
}
void SetVisualArea(std::int32_t id, std::int32_t corner, const Vector2* value) {
  NativeCall([&] { LiveMap(id).WorldPosVisualArea.at(static_cast<std::size_t>(corner)) = *value; });
}

// The result is a copy. Changing the array in hot-fix code leaves the map as it is until SetTimes
// hands the array back.
MonoArray* GetTimes(std::int32_t id) {
  return NativeCall([&] {
    const std::vector<float>& times = LiveMap(id).times;
    MonoArray* values = mono_array_new(mono_domain_get(), mono_get_single_class(), times.size());
    for (std::size_t i = 0; i < times.size(); ++i) mono_array_set(values, float, i, times[i]);
    return values;
  });
}
// null clears the durations.
void SetTimes(std::int32_t id, MonoArray* values) {
  // The new list is built in full before the map is looked up, and then replaces the old one as a
  // whole: two values given to a map with three leave two.
  NativeCall([&] {
    std::vector<float> times(values != nullptr ? mono_array_length(values) : 0);
    for (std::size_t i = 0; i < times.size(); ++i) times[i] = mono_array_get(values, float, i);
    LiveMap(id).times = std::move(times);
  });
}
std::int32_t GetTouchNum(std::int32_t id) {
  return NativeCall([&] { return LiveMap(id).touchNum; });
}
void SetTouchNum(std::int32_t id, std::int32_t value) {
  NativeCall([&] { LiveMap(id).touchNum = value; });
}

void MoveToTarget(std::int32_t id, std::int32_t targetId, MonoObject* moveEndAction) {
  NativeCall([&] {
    // The map is looked up in a statement of its own, before the target is searched for and the
    // delegate wrapped. Guarded with no type arguments makes a callback that takes nothing.
    MapScrollRect& map = LiveMap(id);
    map.MoveToTarget(RectOrNull(targetId), Guarded<>(moveEndAction, "a MapScrollRect move's end callback"));
  });
}

// A target that isn't found reaches LookAt as null. Leaving the view again is UnLookAt, registered
// below through MethodCall because it takes no arguments.
void LookAt(std::int32_t id, std::int32_t targetId) {
  NativeCall([&] { LiveMap(id).LookAt(RectOrNull(targetId)); });
}

void FrozenScrollRect(std::int32_t id, MonoBoolean frozen) {
  NativeCall([&] { LiveMap(id).FrozenScrollRect(frozen != 0); });
}

// Both positions are input only, and nothing comes back through them; what the map works out from
// them stays in the map.
void GetTargetPos(std::int32_t id, const Vector2* pos01, const Vector2* pos02) {
  NativeCall([&] { LiveMap(id).GetTargetPos(*pos01, *pos02); });
}

// Changes the caller's array in place: the points are copied out, converted, and written back to
// the same places. It needs a transform but no map. A null array becomes an empty list, so neither
// loop touches it. The elements are read as raw engine::Vector2 values, so the managed element
// type must have the same layout.
void TransformPoint(MonoArray* points, std::int32_t transformId) {
  NativeCall([&] {
    const auto& transform = LiveObject<engine::Transform>(transformId, "the transform");
    std::vector<Vector2> values(points != nullptr ? mono_array_length(points) : 0);
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = mono_array_get(points, Vector2, i);
    MapScrollRect::TransformPoint(values, transform);
    for (std::size_t i = 0; i < values.size(); ++i) mono_array_set(points, Vector2, i, values[i]);
  });
}

// A begin-drag (phase 0) or drag (1) that hot-fix code hands on, as if the event system
// delivered it: the press is seen through the map's canvas (its camera converts the points);
// true when the event is used after it.
MonoBoolean Drag(std::int32_t id, std::int32_t phase, MonoObject* eventData) {
  return NativeCall([&]() -> MonoBoolean {
    if (eventData == nullptr) throw std::invalid_argument("MapScrollRect: no event data");
    MapScrollRect& map = LiveMap(id);
    // The native event lives only for this call. Its values come from the managed one, and apart
    // from the used flag returned at the end, nothing is copied back here.
    engine::PointerEventData data(engine::EventSystem::current());
    ManagedEventData::ReadPointer(eventData, data);
    // Goes from the map up through its parents and stops at the nearest GraphicRaycaster. It has
    // to come after ReadPointer, so that reading the managed event can't replace the modules set
    // here. With no raycaster on the way up, the modules stay as they were read.
    for (engine::Transform* at = map.transform(); at != nullptr; at = at->parent()) {
      if (auto* raycaster = at->gameObject()->GetComponent<engine::GraphicRaycaster>()) {
        data.pointerPressRaycast.module = raycaster;
        data.pointerCurrentRaycast.module = raycaster;
        break;
      }
    }
    // Any phase other than 0 is handled as a drag.
    if (phase == 0)
      map.OnBeginDrag(data);
    else
      map.OnDrag(data);
    return data.used;
  });
}

}  // namespace

void RegisterMapScrollNatives() {
  using engine::ClrRuntime;
  // The names below must match the extern methods of MapNative exactly, since they are what ties a
  // managed call to its function.
  const std::string prefix = "Quarle.Native.MapNative::";
  ClrRuntime::AddInternalCall(prefix + "GetFloat", &GetFloat);
  ClrRuntime::AddInternalCall(prefix + "SetFloat", &SetFloat);
  ClrRuntime::AddInternalCall(prefix + "GetFlag", &GetFlag);
  ClrRuntime::AddInternalCall(prefix + "SetFlag", &SetFlag);
  ClrRuntime::AddInternalCall(prefix + "GetVector3", &GetVector3);
  ClrRuntime::AddInternalCall(prefix + "SetVector3", &SetVector3);
  ClrRuntime::AddInternalCall(prefix + "GetVector2", &GetVector2);
  ClrRuntime::AddInternalCall(prefix + "SetVector2", &SetVector2);
  ClrRuntime::AddInternalCall(prefix + "GetRect", &GetRect);
  ClrRuntime::AddInternalCall(prefix + "SetRect", &SetRect);
  ClrRuntime::AddInternalCall(prefix + "GetVisualArea", &GetVisualArea);
  ClrRuntime::AddInternalCall(prefix + "SetVisualArea", &SetVisualArea);
  ClrRuntime::AddInternalCall(prefix + "GetTimes", &GetTimes);
  ClrRuntime::AddInternalCall(prefix + "SetTimes", &SetTimes);
  ClrRuntime::AddInternalCall(prefix + "GetTouchNum", &GetTouchNum);
  ClrRuntime::AddInternalCall(prefix + "SetTouchNum", &SetTouchNum);
  ClrRuntime::AddInternalCall(prefix + "MoveToTarget", &MoveToTarget);
  ClrRuntime::AddInternalCall(prefix + "LookAt", &LookAt);
  ClrRuntime::AddInternalCall(prefix + "UnLookAt", &MethodCall<&MapScrollRect::UnLookAt, kMap, MapScrollRect>);
  ClrRuntime::AddInternalCall(prefix + "FrozenScrollRect", &FrozenScrollRect);
  ClrRuntime::AddInternalCall(prefix + "GetTargetPos", &GetTargetPos);
  ClrRuntime::AddInternalCall(prefix + "TransformPoint", &TransformPoint);
  ClrRuntime::AddInternalCall(prefix + "Drag", &Drag);
}

}  // namespace quarle
