/*
 * Copies event data between the native structs and the framework's managed classes, one field at a
 * time and by field name. Wrap picks the managed class from the event's dynamic type and fills it;
 * after the handler, ReadBack carries the used flag alone to the native event, so other changes to
 * the copy stay there. ReadPointer fills a native pointer event from a managed one. A name that
 * the managed class and its bases lack raises a ClrError.
 */
#include "hotfix/managed_event_data.h"

#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include <cstdint>
#include <string>

#include "engine/clr/clr_error.h"
#include "hotfix/framework_classes.h"

namespace quarle {
namespace {

MonoClass* Class(const char* name) {
  MonoClass* type = FrameworkClasses::Find(name);
  if (type == nullptr) throw engine::ClrError(std::string("Quarle.Framework.dll has no class ") + name);
  return type;
}

// Starts at the object's own class and goes up through its parents, so inherited fields are found
// and the most derived one wins.
MonoClassField* Field(MonoClass* type, const char* name) {
  for (MonoClass* at = type; at != nullptr; at = mono_class_get_parent(at))
    if (MonoClassField* field = mono_class_get_field_from_name(at, name)) return field;
  throw engine::ClrError(std::string("the framework's event data has no field ") + name);
}

// Mono copies as many bytes as the managed field has, so T must have the field's exact size and
// layout. That is why the callers name std::int32_t for enums and MonoBoolean for flags.
template <typename T>
void Set(MonoObject* object, const char* name, T value) {
  mono_field_set_value(object, Field(mono_object_get_class(object), name), &value);
}

// For a reference field Mono expects the object pointer itself, not its address, so Set cannot
// serve here.
void SetObject(MonoObject* object, const char* name, engine::GameObject* value) {
  mono_field_set_value(object, Field(mono_object_get_class(object), name), FrameworkClasses::Wrap(value));
}

// For value fields, under the same layout rule as Set.
template <typename T>
T Get(MonoObject* object, const char* name) {
  T value{};
  mono_field_get_value(object, Field(mono_object_get_class(object), name), &value);
  return value;
}

}  // namespace

engine::ClrObject ManagedEventData::Wrap(const engine::BaseEventData& data) {
  const auto* pointer = dynamic_cast<const engine::PointerEventData*>(&data);
  const auto* axis = dynamic_cast<const engine::AxisEventData*>(&data);
  // The choice must agree with the two filling blocks below: setting pointer fields on a
  // BaseEventData object would throw from Field.
  MonoClass* type = Class(pointer != nullptr ? "PointerEventData"
                          : axis != nullptr  ? "AxisEventData"
                                             : "BaseEventData");
  // No constructor runs; fields not set below keep their zero value.
  MonoObject* object = mono_object_new(mono_domain_get(), type);
  engine::ClrObject held(object);
  Set<MonoBoolean>(object, "used", data.used ? 1 : 0);
  // The selection is asked for only when the event has an event system.
  SetObject(object, "selectedObject", data.eventSystem != nullptr ? data.selectedObject() : nullptr);
  if (pointer != nullptr) {
    Set<std::int32_t>(object, "pointerId", pointer->pointerId);
    Set<std::int32_t>(object, "button", static_cast<std::int32_t>(pointer->button));
    Set(object, "position", pointer->position);
    Set(object, "delta", pointer->delta);
    Set(object, "pressPosition", pointer->pressPosition);
    Set(object, "scrollDelta", pointer->scrollDelta);
    Set(object, "clickTime", pointer->clickTime);
    Set<std::int32_t>(object, "clickCount", pointer->clickCount);
    Set<MonoBoolean>(object, "eligibleForClick", pointer->eligibleForClick ? 1 : 0);
    Set<MonoBoolean>(object, "dragging", pointer->dragging ? 1 : 0);
    Set<MonoBoolean>(object, "useDragThreshold", pointer->useDragThreshold ? 1 : 0);
    SetObject(object, "pointerEnter", pointer->pointerEnter.Get());
    SetObject(object, "pointerPress", pointer->pointerPress.Get());
    SetObject(object, "rawPointerPress", pointer->rawPointerPress.Get());
    SetObject(object, "pointerDrag", pointer->pointerDrag.Get());
  }
  if (axis != nullptr) {
    Set(object, "moveVector", axis->moveVector);
    Set<std::int32_t>(object, "moveDir", static_cast<std::int32_t>(axis->moveDir));
  }
  return held;
}

void ManagedEventData::ReadBack(const engine::ClrObject& managed, engine::BaseEventData& data) {
  if (!managed) return;
  MonoBoolean used = 0;
  mono_field_get_value(managed.Get(), Field(mono_object_get_class(managed.Get()), "used"), &used);
  // Works one way: a managed `used` of false does not clear a native event that is already used.
  if (used != 0) data.Use();
}

void ManagedEventData::ReadPointer(MonoObject* managed, engine::PointerEventData& data) {
  data.pointerId = Get<std::int32_t>(managed, "pointerId");
  data.button = static_cast<engine::InputButton>(Get<std::int32_t>(managed, "button"));
  data.position = Get<engine::Vector2>(managed, "position");
  data.delta = Get<engine::Vector2>(managed, "delta");
  data.pressPosition = Get<engine::Vector2>(managed, "pressPosition");
  data.scrollDelta = Get<engine::Vector2>(managed, "scrollDelta");
  data.clickTime = Get<float>(managed, "clickTime");
  data.clickCount = Get<std::int32_t>(managed, "clickCount");
  data.eligibleForClick = Get<MonoBoolean>(managed, "eligibleForClick") != 0;
  data.dragging = Get<MonoBoolean>(managed, "dragging") != 0;
  data.useDragThreshold = Get<MonoBoolean>(managed, "useDragThreshold") != 0;
  // Unlike ReadBack this assigns the flag both ways, so `data` ends up unused when the managed
  // event is.
  data.used = Get<MonoBoolean>(managed, "used") != 0;
}

}  // namespace quarle
