// Internal calls of Quarle.Native.CameraNative: the Camera and Canvas components as hot-fix
// code reads and sets them (the UI root's canvas and camera among them).
#include <mono/metadata/object.h>

#include <cstdint>
#include <stdexcept>
#include <string>

#include "engine/clr/clr_runtime.h"
#include "engine/ui/camera.h"
#include "engine/ui/canvas.h"
#include "hotfix/framework_classes.h"
#include "hotfix/live_object.h"
#include "hotfix/managed_component_types.h"
#include "hotfix/native_call.h"
#include "hotfix/natives.h"

namespace quarle {
namespace {

using engine::Camera;
using engine::Canvas;

// Managed code holds just an id, and the component is looked up anew on every call, so no native
// pointer is kept on the managed side between calls. Use the reference within the call.
Camera& CameraOf(std::int32_t id) { return LiveObject<Camera>(id, "the Camera"); }
Canvas& CanvasOf(std::int32_t id) { return LiveObject<Canvas>(id, "the Canvas"); }

// The managed class is picked by the name the caller gives, not from the component's own type, so
// the name has to fit the pointer passed.
MonoObject* WrapAs(engine::Component* component, const char* managedClass) {
  return FrameworkClasses::Wrap(component, FrameworkClasses::Find(managedClass));
}

// Selectors shared with Camera.cs.
float& CameraFloat(Camera& camera, std::int32_t which) {
  // Returning a reference lets GetFloat and SetFloat share this one table, so a case added here
  // can be both read and written. Selector 1 with the value 60 sets fieldOfView to 60.
  switch (which) {
    case 0:
      return camera.orthographicSize;
    case 1:
      return camera.fieldOfView;
    case 2:
      return camera.depth;
    case 3:
      return camera.nearClipPlane;
    case 4:
      return camera.farClipPlane;
    // An unknown selector throws before there is a reference to write through, so SetFloat changes
    // nothing.
    default:
      throw std::invalid_argument("Camera: no value " + std::to_string(which));
  }
}

MonoObject* MainCamera() {
  // The main camera is found through a static function, so this call takes no id.
  return NativeCall([] { return WrapAs(Camera::main(), "Camera"); });
}

MonoBoolean GetOrthographic(std::int32_t id) {
  return NativeCall([&] { return static_cast<MonoBoolean>(CameraOf(id).orthographic); });
}

void SetOrthographic(std::int32_t id, MonoBoolean value) {
  // MonoBoolean is a byte-sized number and not a bool; any value other than 0 counts as true.
  NativeCall([&] { CameraOf(id).orthographic = value != 0; });
}

float GetFloat(std::int32_t id, std::int32_t which) {
  return NativeCall([&] { return CameraFloat(CameraOf(id), which); });
}

void SetFloat(std::int32_t id, std::int32_t which, float value) {
  // Assigns straight to the camera's field through the reference, with no range check on the way.
  NativeCall([&] { CameraFloat(CameraOf(id), which) = value; });
}

std::int32_t GetPixelSize(std::int32_t id, std::int32_t which) {
  // Selector 0 is the width and any other number the height.
  return NativeCall([&] { return which == 0 ? CameraOf(id).pixelWidth() : CameraOf(id).pixelHeight(); });
}

// Point conversions, by the selector Camera.cs shares.
enum CameraPoint { kWorldToScreen, kScreenToWorld, kWorldToViewport, kViewportToWorld, kScreenToViewport };

// Both points cross as pointers, so the managed struct must have the same memory layout as
// engine::Vector3. The answer goes into the caller's result, which stays untouched when the
// selector is unknown.
void ConvertPoint(std::int32_t id, std::int32_t which, const engine::Vector3* position,
                  engine::Vector3* result) {
  NativeCall([&] {
    const Camera& camera = CameraOf(id);
    // The cases rest on the order of the CameraPoint names, which count from 0: kScreenToWorld is
    // 1 and kScreenToViewport is 4. Inserting a name in the middle would shift the ones after it
    // away from Camera.cs.
    switch (which) {
      case kWorldToScreen:
        *result = camera.WorldToScreenPoint(*position);
        return;
      case kScreenToWorld:
        *result = camera.ScreenToWorldPoint(*position);
        return;
      case kWorldToViewport:
        *result = camera.WorldToViewportPoint(*position);
        return;
      case kViewportToWorld:
        *result = camera.ViewportToWorldPoint(*position);
        return;
      case kScreenToViewport:
        *result = camera.ScreenToViewportPoint(*position);
        return;
      default:
        throw std::invalid_argument("no such camera conversion");
    }
  });
}

std::int32_t GetRenderMode(std::int32_t id) {
  return NativeCall([&] { return static_cast<std::int32_t>(CanvasOf(id).renderMode()); });
}

void SetRenderMode(std::int32_t id, std::int32_t mode) {
  NativeCall([&] {
    // Checked before the cast, so that no number outside the enum reaches the canvas. The upper
    // bound relies on WorldSpace being the highest mode; one added above it would be refused until
    // the bound moves. The check also comes before the canvas is looked up, so a mode of -1 is
    // reported whatever the id.
    if (mode < 0 || mode > static_cast<std::int32_t>(engine::RenderMode::WorldSpace))
      throw std::invalid_argument("Canvas.renderMode: no render mode " + std::to_string(mode));
    CanvasOf(id).SetRenderMode(static_cast<engine::RenderMode>(mode));
  });
}

MonoObject* GetWorldCamera(std::int32_t id) {
  return NativeCall([&] { return WrapAs(CanvasOf(id).worldCamera(), "Camera"); });
}

void SetWorldCamera(std::int32_t id, std::int32_t cameraId) {
  // Camera id 0 passes null, which is how managed code says there is no camera; other ids go
  // through CameraOf. The canvas receives a plain pointer, so this call gives it no ownership of
  // the camera.
  NativeCall([&] { CanvasOf(id).SetWorldCamera(cameraId == 0 ? nullptr : &CameraOf(cameraId)); });
}

float GetCanvasFloat(std::int32_t id, std::int32_t which) {
  // Selector 0 is the plane distance and any other number the scale factor. SetCanvasFloat splits
  // the same way, and the two must stay in step.
  return NativeCall([&] { return which == 0 ? CanvasOf(id).planeDistance() : CanvasOf(id).scaleFactor(); });
}

void SetCanvasFloat(std::int32_t id, std::int32_t which, float value) {
  NativeCall([&] {
    // Goes through the canvas's setters, unlike the camera's floats, which are plain fields and
    // can share one reference.
    if (which == 0) {
      CanvasOf(id).SetPlaneDistance(value);
    } else {
      CanvasOf(id).SetScaleFactor(value);
    }
  });
}

std::int32_t GetSortingOrder(std::int32_t id) {
  return NativeCall([&] { return CanvasOf(id).sortingOrder(); });
}

void SetSortingOrder(std::int32_t id, std::int32_t order) {
  // The order is passed on as it is, negative numbers included.
  NativeCall([&] { CanvasOf(id).SetSortingOrder(order); });
}

MonoString* GetSortingLayerName(std::int32_t id) {
  return NativeCall([&] { return ManagedText(CanvasOf(id).sortingLayerName()); });
}

void SetSortingLayerName(std::int32_t id, MonoString* name) {
  // The layer is given by its name and not by a number, and the text is handed to the canvas
  // without a check here.
  NativeCall([&] { CanvasOf(id).SetSortingLayerName(TextOf(name)); });
}

MonoBoolean GetOverrideSorting(std::int32_t id) {
  return NativeCall([&] { return static_cast<MonoBoolean>(CanvasOf(id).overrideSorting()); });
}

void SetOverrideSorting(std::int32_t id, MonoBoolean value) {
  NativeCall([&] { CanvasOf(id).SetOverrideSorting(value != 0); });
}

MonoBoolean IsRootCanvas(std::int32_t id) {
  return NativeCall([&] { return static_cast<MonoBoolean>(CanvasOf(id).isRootCanvas()); });
}

MonoObject* GetRootCanvas(std::int32_t id) {
  // Wrapped as the managed Canvas class, so hot-fix code can use the result with the same calls as
  // the canvas it asked about.
  return NativeCall([&] { return WrapAs(CanvasOf(id).rootCanvas(), "Canvas"); });
}

void ForceUpdateCanvases() {
  // Static, like the lookup of the main camera: it takes no id because it is not a request to one
  // canvas.
  NativeCall([] { Canvas::ForceUpdateCanvases(); });
}

}  // namespace

void RegisterCameraNatives() {
  using engine::ClrRuntime;
  // Ties each native component type to the name of its managed class, the same names that WrapAs
  // is given above.
  ManagedComponentTypes::Register<Camera>("Camera");
  ManagedComponentTypes::Register<Canvas>("Canvas");
  const std::string prefix = "Quarle.Native.CameraNative::";
  ClrRuntime::AddInternalCall(prefix + "MainCamera", &MainCamera);
  ClrRuntime::AddInternalCall(prefix + "GetOrthographic", &GetOrthographic);
  ClrRuntime::AddInternalCall(prefix + "SetOrthographic", &SetOrthographic);
  // GetFloat and SetFloat are this file's own: the unnamed namespace keeps them apart from
  // functions of the same name elsewhere, and the class in the prefix does so on the managed side.
  ClrRuntime::AddInternalCall(prefix + "GetFloat", &GetFloat);
  ClrRuntime::AddInternalCall(prefix + "SetFloat", &SetFloat);
  ClrRuntime::AddInternalCall(prefix + "GetPixelSize", &GetPixelSize);
  ClrRuntime::AddInternalCall(prefix + "ConvertPoint", &ConvertPoint);
  ClrRuntime::AddInternalCall(prefix + "GetRenderMode", &GetRenderMode);
  ClrRuntime::AddInternalCall(prefix + "SetRenderMode", &SetRenderMode);
  ClrRuntime::AddInternalCall(prefix + "GetWorldCamera", &GetWorldCamera);
  ClrRuntime::AddInternalCall(prefix + "SetWorldCamera", &SetWorldCamera);
  ClrRuntime::AddInternalCall(prefix + "GetCanvasFloat", &GetCanvasFloat);
  ClrRuntime::AddInternalCall(prefix + "SetCanvasFloat", &SetCanvasFloat);
  ClrRuntime::AddInternalCall(prefix + "GetSortingOrder", &GetSortingOrder);
  ClrRuntime::AddInternalCall(prefix + "SetSortingOrder", &SetSortingOrder);
  ClrRuntime::AddInternalCall(prefix + "GetSortingLayerName", &GetSortingLayerName);
  ClrRuntime::AddInternalCall(prefix + "SetSortingLayerName", &SetSortingLayerName);
  ClrRuntime::AddInternalCall(prefix + "GetOverrideSorting", &GetOverrideSorting);
  ClrRuntime::AddInternalCall(prefix + "SetOverrideSorting", &SetOverrideSorting);
  ClrRuntime::AddInternalCall(prefix + "IsRootCanvas", &IsRootCanvas);
  ClrRuntime::AddInternalCall(prefix + "GetRootCanvas", &GetRootCanvas);
  ClrRuntime::AddInternalCall(prefix + "ForceUpdateCanvases", &ForceUpdateCanvases);
}

}  // namespace quarle
