// Internal calls of Quarle.Native.MaskNative and the framework classes of the UI's masks
// (RectMask2D, Mask), so hot-fix code finds, adds and sets the masks of its scroll views.
#include <cstdint>
#include <string>

#include "engine/clr/clr_runtime.h"
#include "engine/ui/ui_mask.h"
#include "hotfix/managed_component_types.h"
#include "hotfix/native_fields.h"
#include "hotfix/natives.h"

namespace quarle {
namespace {

constexpr char kMask[] = "the Mask";

}  // namespace

void RegisterMaskNatives() {
  using engine::ClrRuntime;
  ManagedComponentTypes::Register<engine::RectMask2D>("RectMask2D");
  ManagedComponentTypes::Register<engine::Mask>("Mask");
  const std::string prefix = "Quarle.Native.MaskNative::";
  ClrRuntime::AddInternalCall(prefix + "GetShowMaskGraphic",
                              &FieldGetter<&engine::Mask::showMaskGraphic, kMask>);
  ClrRuntime::AddInternalCall(prefix + "SetShowMaskGraphic",
                              &FieldSetter<&engine::Mask::showMaskGraphic, kMask>);
}

}  // namespace quarle
