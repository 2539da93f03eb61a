// Internal calls of Quarle.Native.FieldNative: the plain fields of the UI components whose
// framework classes only pass values through (the pointer triggers' settings and press
// state, Inputs' field, the scene widgets' settings and references, CustomScroll's screen size
// and layers, CanvasAdaptive's scaler and fitter), a few calls per kind of value, each field by a selector
// shared with FieldNative.cs.
#include <mono/metadata/object.h>

#include <cstdint>
#include <string>

#include "engine/clr/clr_runtime.h"
#include "hotfix/native_fields.h"
#include "hotfix/ui_natives.h"
#include "ui/canvas_adaptive.h"
#include "ui/contry_click.h"
#include "ui/custom_scroll.h"
#include "ui/drag_dir_event_trigger.h"
#include "ui/drag_event_listener.h"
#include "ui/image_scrol.h"
#include "ui/image_scroll.h"
#include "ui/inputs.h"
#include "ui/long_press_event_trigger.h"
#include "ui/long_press_or_click_event_trigger.h"
#include "ui/look_at_camera.h"
#include "ui/model_scrol.h"

namespace quarle {
namespace {

// These texts are named arrays because a template argument can't be a string literal, while a
// constexpr array with static storage can be one. Access takes them that way.
constexpr char kDragDir[] = "the DragDirEventTrigger";
constexpr char kPress[] = "the LongPressEventTrigger";
constexpr char kPressOrClick[] = "the LongPressOrClickEventTrigger";
constexpr char kDrag[] = "the DragEventListener";
constexpr char kInputs[] = "the Inputs";
constexpr char kImageScrol[] = "the ImageScrol";
constexpr char kModelScrol[] = "the ModelScrol";
constexpr char kImageScroll[] = "the ImageScroll";
constexpr char kLookAt[] = "the LookAtCamera";
constexpr char kContry[] = "the ContryClick";
constexpr char kScroll[] = "the CustomScroll";
constexpr char kAdaptive[] = "the CanvasAdaptive";

using Dir = DragDirEventTrigger;
using Press = LongPressEventTrigger;
using PressOrClick = LongPressOrClickEventTrigger;

// The place in the table is the selector, so it has to agree with FieldNative.cs. A new entry put
// in the middle would shift the ones after it; add at the end. The selector fixes the class as
// well as the field: 1 and 4 are both durationThreshold, but 1 needs the id of a
// LongPressEventTrigger and 4 that of a LongPressOrClickEventTrigger.
constexpr FieldAccess<float> kFloats[] = {
    Access<&Dir::DragMinDis, kDragDir>(),
    Access<&Press::durationThreshold, kPress>(),
    Access<&Press::moveDisCancel, kPress>(),
    Access<&Press::timePressStarted, kPress>(),
    Access<&PressOrClick::durationThreshold, kPressOrClick>(),
    Access<&PressOrClick::moveDisCancel, kPressOrClick>(),
    Access<&PressOrClick::longPressMinTime, kPressOrClick>(),
    Access<&PressOrClick::timePressStarted, kPressOrClick>(),
    Access<&ImageScrol::speed, kImageScrol>(),
    Access<&ModelScrol::speed, kModelScrol>(),
    Access<&ImageScroll::speed, kImageScroll>(),
};
// Selectors count from 0 again in each table, so 0 here is DragDirEventTrigger's isPointerDown and
// 14 is LookAtCamera's IsLootAtMain. The values cross as MonoBoolean, Mono's one-byte boolean.
constexpr FieldAccess<MonoBoolean> kFlags[] = {
    Access<&Dir::isPointerDown, kDragDir>(),
    Access<&Dir::isDragTriggered, kDragDir>(),
    Access<&Press::isPointerDown, kPress>(),
    Access<&Press::longPressTriggered, kPress>(),
    Access<&PressOrClick::isClick, kPressOrClick>(),
    Access<&PressOrClick::isPointerDown, kPressOrClick>(),
    Access<&PressOrClick::longPressTriggered, kPressOrClick>(),
    Access<&PressOrClick::longDownTriggered, kPressOrClick>(),
    Access<&DragEventListener::isDrangTriggered, kDrag>(),
    Access<&ImageScrol::Horizontal, kImageScrol>(),
    Access<&ImageScrol::Vertical, kImageScrol>(),
    Access<&ModelScrol::inmod, kModelScrol>(),
    Access<&ModelScrol::Horizontal, kModelScrol>(),
    Access<&ModelScrol::Vertical, kModelScrol>(),
    Access<&LookAtCamera::IsLootAtMain, kLookAt>(),
};
// Structs have their own kind of table because they cross by pointer and not as a return value or
// a plain argument.
constexpr StructFieldAccess<engine::Vector2> kVector2s[] = {
    Access<&Dir::startPostion, kDragDir>(),
    Access<&CustomScroll::screenSize, kScroll>(),
};
constexpr StructFieldAccess<engine::Vector3> kVector3s[] = {Access<&ContryClick::earthStartPos, kContry>()};
// Fields that refer to other objects, from several component classes: 0 is Inputs' input, 3 is
// ImageScrol's Target, 8 is CanvasAdaptive's aspect. The setter takes a 32-bit integer for the
// object, not a managed reference.
constexpr RefFieldAccess kRefs[] = {
    Access<&Inputs::input, kInputs>(),
    Access<&CustomScroll::imgFarBG, kScroll>(),
    Access<&CustomScroll::imgCloseBG, kScroll>(),
    Access<&ImageScrol::Target, kImageScrol>(),
    Access<&LookAtCamera::target, kLookAt>(),
    Access<&ContryClick::cam, kContry>(),
    Access<&ImageScroll::img, kImageScroll>(),
    Access<&CanvasAdaptive::canvas, kAdaptive>(),
    Access<&CanvasAdaptive::aspect, kAdaptive>(),
};

}  // namespace

void RegisterFieldNatives() {
  using engine::ClrRuntime;
  using engine::Vector2;
  using engine::Vector3;
  // Each table is a template argument, so each line below registers a separate function made for
  // that table. A field added to a table needs no new registration, only its selector on the
  // managed side. A new kind of value needs a table and a getter and setter pair here.
  const std::string prefix = "Quarle.Native.FieldNative::";
  ClrRuntime::AddInternalCall(prefix + "GetFloat", &GetSelected<kFloats>);
  ClrRuntime::AddInternalCall(prefix + "SetFloat", &SetSelected<kFloats, float>);
  ClrRuntime::AddInternalCall(prefix + "GetFlag", &GetSelected<kFlags>);
  ClrRuntime::AddInternalCall(prefix + "SetFlag", &SetSelected<kFlags, MonoBoolean>);
  ClrRuntime::AddInternalCall(prefix + "GetVector2", &GetSelected<kVector2s, Vector2*>);
  ClrRuntime::AddInternalCall(prefix + "SetVector2", &SetSelected<kVector2s, const Vector2*>);
  ClrRuntime::AddInternalCall(prefix + "GetVector3", &GetSelected<kVector3s, Vector3*>);
  ClrRuntime::AddInternalCall(prefix + "SetVector3", &SetSelected<kVector3s, const Vector3*>);
  ClrRuntime::AddInternalCall(prefix + "GetRef", &GetSelected<kRefs>);
  ClrRuntime::AddInternalCall(prefix + "SetRef", &SetSelected<kRefs, std::int32_t>);
}

}  // namespace quarle
