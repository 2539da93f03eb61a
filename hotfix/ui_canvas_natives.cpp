// Internal calls of Quarle.Native.CanvasNative: CanvasAdaptive's cutout heights and scale as
// hot-fix code reads and overwrites them, its Adaptive(), and the display cutouts that
// SDKManager.GetCutouts hands over (read here, where the canvas reads them too).
#include <mono/metadata/appdomain.h>
#include <mono/metadata/object.h>

#include <string>
#include <vector>

#include "engine/clr/clr_runtime.h"
#include "hotfix/managed_component_types.h"
#include "hotfix/native_call.h"
#include "hotfix/native_fields.h"
#include "hotfix/ui_natives.h"
#include "ui/canvas_adaptive.h"
#include "ui/cutout_reader.h"

namespace quarle {
namespace {

// The text the accessors below use to name their object in errors. It is an array with static
// storage because it is passed as a template argument, which a string literal cannot be.
constexpr char kAdaptive[] = "the CanvasAdaptive";

// Hands the cutouts over as one flat float array, four numbers for each rectangle. Two cutouts
// give 8 floats, and the second one's x is at index 4. Without cutouts the array is empty, not
// null.
MonoArray* GetCutouts() {
  return NativeCall([]() -> MonoArray* {
    const std::vector<engine::Rect> cutouts = CutoutReader::GetCutouts();
    MonoArray* values = mono_array_new(mono_domain_get(), mono_get_single_class(), cutouts.size() * 4);
    std::uintptr_t i = 0;
    for (const engine::Rect& r : cutouts) {
      // The order x, y, width, height is the contract with the managed reader, which gets no other
      // description of the layout. `i` runs on across the rectangles.
      for (const float v : {r.x, r.y, r.width, r.height}) mono_array_set(values, float, i++, v);
    }
    return values;
  });
}

}  // namespace

void RegisterCanvasNatives() {
  using engine::ClrRuntime;
  ManagedComponentTypes::Register<CanvasAdaptive>("CanvasAdaptive");
  const std::string prefix = "Quarle.Native.CanvasNative::";
  // Each accessor is a template instantiated for one member, which gives Mono a plain function
  // pointer. The member's spelling is used in the managed name too, so renaming it means changing
  // both sides.
  ClrRuntime::AddInternalCall(prefix + "GetHightScale", &FieldGetter<&CanvasAdaptive::HightScale, kAdaptive>);
  ClrRuntime::AddInternalCall(prefix + "SetHightScale", &FieldSetter<&CanvasAdaptive::HightScale, kAdaptive>);
  ClrRuntime::AddInternalCall(prefix + "GetCutoutsHeight", &FieldGetter<&CanvasAdaptive::CutoutsHeight, kAdaptive>);
  ClrRuntime::AddInternalCall(prefix + "SetCutoutsHeight", &FieldSetter<&CanvasAdaptive::CutoutsHeight, kAdaptive>);
  ClrRuntime::AddInternalCall(prefix + "GetCutoutsBottonHeight",
                              &FieldGetter<&CanvasAdaptive::CutoutsBottonHeight, kAdaptive>);
  ClrRuntime::AddInternalCall(prefix + "SetCutoutsBottonHeight",
                              &FieldSetter<&CanvasAdaptive::CutoutsBottonHeight, kAdaptive>);
  ClrRuntime::AddInternalCall(prefix + "Adaptive", &MethodCall<&CanvasAdaptive::Adaptive, kAdaptive, CanvasAdaptive>);
  ClrRuntime::AddInternalCall(prefix + "GetCutouts", &GetCutouts);
}

}  // namespace quarle
