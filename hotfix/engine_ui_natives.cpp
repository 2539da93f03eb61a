// Internal calls of Quarle.Native.EngineUiNative: the player's touches (Input), cameras, and
// the parts of the engine's UI that the framework's widgets are made of as hot-fix code
// reaches them: a graphic's raycast filter, a raw image's texture rectangle, a polygon
// collider's points, an input field's text, a scroll view's content and scrolling flags, and
// the canvas scaler and aspect-ratio fitter that the screen adaptation sets.
#include <mono/metadata/appdomain.h>
#include <mono/metadata/object.h>

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "engine/clr/clr_runtime.h"
#include "engine/core/time.h"
#include "engine/ui/aspect_ratio_fitter.h"
#include "engine/ui/camera.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/polygon_collider_2d.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/scroll_rect.h"
#include "hotfix/framework_classes.h"
#include "hotfix/live_object.h"
#include "hotfix/managed_component_types.h"
#include "hotfix/native_call.h"
#include "hotfix/natives.h"

namespace quarle {
namespace {

using engine::Camera;
using engine::Vector2;
using engine::Vector3;

// Input.Touch's fields, in this order and size.
static_assert(sizeof(engine::Touch) == 24 && offsetof(engine::Touch, position) == 4 &&
              offsetof(engine::Touch, phase) == 12 && offsetof(engine::Touch, deltaPosition) == 16);

std::int32_t TouchCount() { return engine::Input::touchCount(); }

// Copies the whole 24-byte struct into the caller's memory, so the layout asserted above must stay
// equal on both sides. With 2 touches, indices 0 and 1 are accepted; index 2 throws before the
// copy and the caller's struct keeps what it held.
void GetTouch(std::int32_t index, engine::Touch* touch) {
  NativeCall([&] {
    if (index < 0 || index >= engine::Input::touchCount())
      throw std::invalid_argument("Input.GetTouch: no touch " + std::to_string(index) + " in this frame");
    *touch = engine::Input::GetTouch(index);
  });
}

// The image's own filter (a polygon image tests its polygon); 0 is no event camera.
MonoBoolean IsRaycastLocationValid(std::int32_t id, const Vector2* screenPoint, std::int32_t cameraId) {
  return NativeCall([&]() -> MonoBoolean {
    // Looking up the interface instead of Image lets any live object that implements the filter
    // answer through its own override.
    auto& filter = LiveObject<engine::ICanvasRaycastFilter>(id, "the image");
    // The cast also turns an object that is not a camera into null, so such an id counts as no
    // event camera, just as 0 does.
    const auto* camera = dynamic_cast<const Camera*>(engine::Object::FindById(cameraId));
    return filter.IsRaycastLocationValid(*screenPoint, camera);
  });
}

// Structs cross through a pointer to the caller's storage instead of as a return value. If the
// lookup throws, nothing has been written there.
void GetUVRect(std::int32_t id, engine::Rect* rect) {
  NativeCall([&] { *rect = LiveObject<engine::RawImage>(id, "the RawImage").uvRect(); });
}

void SetUVRect(std::int32_t id, const engine::Rect* rect) {
  NativeCall([&] { LiveObject<engine::RawImage>(id, "the RawImage").SetUVRect(*rect); });
}

// Builds a new managed array at each call, so editing it leaves the collider as it is until the
// array goes back through SetPoints. A polygon without points gives an empty array, not null.
MonoArray* GetPoints(std::int32_t id) {
  return NativeCall([&] {
    const auto& points = LiveObject<engine::PolygonCollider2D>(id, "the PolygonCollider2D").points;
    // Find gives null until FrameworkClasses::Bind has run, so the binding must come before the
    // first call.
    MonoArray* values = mono_array_new(mono_domain_get(), FrameworkClasses::Find("Vector2"), points.size());
    // Elements are stored inline as values, so the framework's Vector2 must have the same layout
    // as the engine's.
    for (std::size_t i = 0; i < points.size(); ++i) mono_array_set(values, Vector2, i, points[i]);
    return values;
  });
}

// null clears the polygon.
void SetPoints(std::int32_t id, MonoArray* values) {
  // The new list is complete before the collider is looked up and is then moved in as one step, so
  // a failure on the way leaves the old points in place. An array of 3 gives 3 points; null gives
  // a vector of length 0.
  NativeCall([&] {
    std::vector<Vector2> points(values != nullptr ? mono_array_length(values) : 0);
    for (std::size_t i = 0; i < points.size(); ++i) points[i] = mono_array_get(values, Vector2, i);
    LiveObject<engine::PolygonCollider2D>(id, "the PolygonCollider2D").points = std::move(points);
  });
}

MonoString* GetInputText(std::int32_t id) {
  return NativeCall([&] { return ManagedText(LiveObject<engine::InputField>(id, "the InputField").text()); });
}

void SetInputText(std::int32_t id, MonoString* text) {
  NativeCall([&] { LiveObject<engine::InputField>(id, "the InputField").SetText(TextOf(text)); });
}

// Each call makes a fresh wrapper, so two reads give two managed objects with the same instance
// id. A null content comes back as null.
MonoObject* GetContent(std::int32_t id) {
  return NativeCall(
      [&] { return FrameworkClasses::Wrap(LiveObject<engine::ScrollRect>(id, "the ScrollRect").content()); });
}

// An id that does not name a RectTransform reaches the scroll view as a null content.
void SetContent(std::int32_t id, std::int32_t contentId) {
  NativeCall([&] {
    LiveObject<engine::ScrollRect>(id, "the ScrollRect")
        .SetContent(dynamic_cast<engine::RectTransform*>(engine::Object::FindById(contentId)));
  });
}

// The scrolling flags: 0 horizontal, 1 vertical.
MonoBoolean GetScrolling(std::int32_t id, std::int32_t which) {
  // Anything but 0 reads the vertical flag. The spelled-out return type turns the bool into the
  // MonoBoolean that managed code receives.
  return NativeCall([&]() -> MonoBoolean {
    const engine::ScrollRect& scroll = LiveObject<engine::ScrollRect>(id, "the ScrollRect");
    return which == 0 ? scroll.horizontal : scroll.vertical;
  });
}

void SetScrolling(std::int32_t id, std::int32_t which, MonoBoolean value) {
  NativeCall([&] {
    // The conditional below yields the chosen field itself and not a copy, so the assignment
    // writes straight into the scroll view.
    engine::ScrollRect& scroll = LiveObject<engine::ScrollRect>(id, "the ScrollRect");
    (which == 0 ? scroll.horizontal : scroll.vertical) = value != 0;
  });
}

// The canvas scaler's values: 0 the width/height match, 1 the scale factor (read only); the
// reference resolution apart.
float GetScalerValue(std::int32_t id, std::int32_t which) {
  // Anything but 0 reads the scale factor. The match is written through SetMatchWidthOrHeight,
  // which needs no selector.
  return NativeCall([&] {
    const auto& scaler = LiveObject<engine::CanvasScaler>(id, "the CanvasScaler");
    return which == 0 ? scaler.matchWidthOrHeight() : scaler.scaleFactor();
  });
}

void SetMatchWidthOrHeight(std::int32_t id, float match) {
  NativeCall([&] { LiveObject<engine::CanvasScaler>(id, "the CanvasScaler").SetMatchWidthOrHeight(match); });
}

void GetReferenceResolution(std::int32_t id, Vector2* value) {
  NativeCall(
      [&] { *value = LiveObject<engine::CanvasScaler>(id, "the CanvasScaler").referenceResolution(); });
}

void SetReferenceResolution(std::int32_t id, const Vector2* value) {
  NativeCall(
      [&] { LiveObject<engine::CanvasScaler>(id, "the CanvasScaler").SetReferenceResolution(*value); });
}

// The fitter's mode (as AspectMode.cs numbers it) and ratio.
std::int32_t GetAspectMode(std::int32_t id) {
  return NativeCall([&] {
    return static_cast<std::int32_t>(
        LiveObject<engine::AspectRatioFitter>(id, "the AspectRatioFitter").aspectMode());
  });
}

void SetAspectMode(std::int32_t id, std::int32_t mode) {
  NativeCall([&] {
    // Tested before the cast, which is unchecked and would accept a number that stands for no
    // mode. The bound takes EnvelopeParent as the last mode, so one appended after it is refused
    // until the bound moves along. The test also precedes the lookup, so a bad mode is reported
    // whatever the id.
    if (mode < 0 || mode > static_cast<std::int32_t>(engine::AspectMode::EnvelopeParent))
      throw std::invalid_argument("no such aspect mode: " + std::to_string(mode));
    LiveObject<engine::AspectRatioFitter>(id, "the AspectRatioFitter")
        .SetAspectMode(static_cast<engine::AspectMode>(mode));
  });
}

float GetAspectRatio(std::int32_t id) {
  return NativeCall(
      [&] { return LiveObject<engine::AspectRatioFitter>(id, "the AspectRatioFitter").aspectRatio(); });
}

// The ratio is handed on as given; any limit on it is the fitter's own.
void SetAspectRatio(std::int32_t id, float ratio) {
  NativeCall(
      [&] { LiveObject<engine::AspectRatioFitter>(id, "the AspectRatioFitter").SetAspectRatio(ratio); });
}

}  // namespace

void RegisterEngineUiNatives() {
  using engine::ClrRuntime;
  // FrameworkClasses::Wrap chooses a wrapper's class by such names, so each has to match a class
  // of the framework assembly. ScrollRect, also used above, is registered by
  // RegisterEngineUiNatives's counterpart RegisterEventNatives.
  ManagedComponentTypes::Register<Camera>("Camera");
  ManagedComponentTypes::Register<engine::Image>("Image");
  ManagedComponentTypes::Register<engine::RawImage>("RawImage");
  ManagedComponentTypes::Register<engine::PolygonCollider2D>("PolygonCollider2D");
  ManagedComponentTypes::Register<engine::InputField>("InputField");
  ManagedComponentTypes::Register<engine::CanvasScaler>("CanvasScaler");
  ManagedComponentTypes::Register<engine::AspectRatioFitter>("AspectRatioFitter");
  const std::string prefix = "Quarle.Native.EngineUiNative::";
  // Mono binds internal calls by full name and does not compare signatures, so a changed name,
  // parameter order or type must be changed in the managed declaration at the same time.
  ClrRuntime::AddInternalCall(prefix + "TouchCount", &TouchCount);
  ClrRuntime::AddInternalCall(prefix + "GetTouch", &GetTouch);
  ClrRuntime::AddInternalCall(prefix + "IsRaycastLocationValid", &IsRaycastLocationValid);
  ClrRuntime::AddInternalCall(prefix + "GetUVRect", &GetUVRect);
  ClrRuntime::AddInternalCall(prefix + "SetUVRect", &SetUVRect);
  ClrRuntime::AddInternalCall(prefix + "GetPoints", &GetPoints);
  ClrRuntime::AddInternalCall(prefix + "SetPoints", &SetPoints);
  ClrRuntime::AddInternalCall(prefix + "GetInputText", &GetInputText);
  ClrRuntime::AddInternalCall(prefix + "SetInputText", &SetInputText);
  ClrRuntime::AddInternalCall(prefix + "GetContent", &GetContent);
  ClrRuntime::AddInternalCall(prefix + "SetContent", &SetContent);
  ClrRuntime::AddInternalCall(prefix + "GetScrolling", &GetScrolling);
  ClrRuntime::AddInternalCall(prefix + "SetScrolling", &SetScrolling);
  ClrRuntime::AddInternalCall(prefix + "GetScalerValue", &GetScalerValue);
  ClrRuntime::AddInternalCall(prefix + "SetMatchWidthOrHeight", &SetMatchWidthOrHeight);
  ClrRuntime::AddInternalCall(prefix + "GetReferenceResolution", &GetReferenceResolution);
  ClrRuntime::AddInternalCall(prefix + "SetReferenceResolution", &SetReferenceResolution);
  ClrRuntime::AddInternalCall(prefix + "GetAspectMode", &GetAspectMode);
  ClrRuntime::AddInternalCall(prefix + "SetAspectMode", &SetAspectMode);
  ClrRuntime::AddInternalCall(prefix + "GetAspectRatio", &GetAspectRatio);
  ClrRuntime::AddInternalCall(prefix + "SetAspectRatio", &SetAspectRatio);
}

}  // namespace quarle
