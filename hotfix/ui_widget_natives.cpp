// Internal calls of Quarle.Native.WidgetNative: the smaller widgets' switches and orders as
// hot-fix code sets them (CustomScroll's drag, zoom and lock, UIEffectSort's order,
// ImageSpriteIndex's index).
#include <mono/metadata/object.h>

#include <cstdint>
#include <string>

#include "engine/clr/clr_runtime.h"
#include "hotfix/live_object.h"
#include "hotfix/managed_component_types.h"
#include "hotfix/native_call.h"
#include "hotfix/native_fields.h"
#include "hotfix/ui_natives.h"
#include "ui/custom_scroll.h"
#include "ui/image_sprite_index.h"
#include "ui/ui_effect_sort.h"

namespace quarle {
namespace {

constexpr char kScroll[] = "the CustomScroll";
constexpr char kSort[] = "the UIEffectSort";
constexpr char kSprites[] = "the ImageSpriteIndex";

// CustomScroll's switches: 0 drag, 1 zoom (properties of the component).
MonoBoolean GetSwitch(std::int32_t id, std::int32_t which) {
  return NativeCall([&]() -> MonoBoolean {
    const CustomScroll& scroll = LiveObject<CustomScroll>(id, kScroll);
    return which == 0 ? scroll.EnableDrag() : scroll.EnableZoom();
  });
}

void SetSwitch(std::int32_t id, std::int32_t which, MonoBoolean value) {
  NativeCall([&] {
    CustomScroll& scroll = LiveObject<CustomScroll>(id, kScroll);
    if (which == 0) {
      scroll.SetEnableDrag(value != 0);
    } else {
      scroll.SetEnableZoom(value != 0);
    }
  });
}

void SetOrder(std::int32_t id, std::int32_t order) {
  NativeCall([&] { LiveObject<UIEffectSort>(id, kSort).SetOrder(order); });
}

void SetIndex(std::int32_t id, std::int32_t index) {
  NativeCall([&] { LiveObject<ImageSpriteIndex>(id, kSprites).SetIndex(index); });
}

}  // namespace

void RegisterWidgetNatives() {
  using engine::ClrRuntime;
  ManagedComponentTypes::Register<UIEffectSort>("UIEffectSort");
  ManagedComponentTypes::Register<ImageSpriteIndex>("ImageSpriteIndex");
  const std::string prefix = "Quarle.Native.WidgetNative::";
  ClrRuntime::AddInternalCall(prefix + "GetSwitch", &GetSwitch);
  ClrRuntime::AddInternalCall(prefix + "SetSwitch", &SetSwitch);
  ClrRuntime::AddInternalCall(prefix + "GetIsLock", &FieldGetter<&CustomScroll::IsLock, kScroll>);
  ClrRuntime::AddInternalCall(prefix + "SetIsLock", &FieldSetter<&CustomScroll::IsLock, kScroll>);
  ClrRuntime::AddInternalCall(prefix + "SetOrder", &SetOrder);
  ClrRuntime::AddInternalCall(prefix + "GetOrder", &FieldGetter<&UIEffectSort::Order, kSort>);
  ClrRuntime::AddInternalCall(prefix + "GetIsAutoOrder", &FieldGetter<&UIEffectSort::IsAutoOrder, kSort>);
  ClrRuntime::AddInternalCall(prefix + "SetIndex", &SetIndex);
  ClrRuntime::AddInternalCall(prefix + "GetIndex", &FieldGetter<&ImageSpriteIndex::Index, kSprites>);
}

}  // namespace quarle
