// Internal calls of Quarle.Native.WidgetNative: the smaller widgets' switches and orders as
// hot-fix code sets them (CustomScroll's drag, zoom and lock, UIEffectSort's order,
// ImageSpriteIndex's index and sprite sets).
#include <mono/metadata/appdomain.h>
#include <mono/metadata/object.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/clr/clr_runtime.h"
#include "hotfix/framework_classes.h"
#include "hotfix/live_object.h"
#include "hotfix/managed_assets.h"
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

// ImageList as pairs: each entry's image, then its sprites (null where a sprite is unset).
MonoArray* GetImageList(std::int32_t id) {
  return NativeCall([&] {
    const ImageSpriteIndex& index = LiveObject<ImageSpriteIndex>(id, kSprites);
    MonoDomain* domain = mono_domain_get();
    MonoArray* pairs = mono_array_new(domain, mono_get_object_class(), index.ImageList.size() * 2);
    std::uintptr_t at = 0;
    for (const ImageSpriteIndexData& data : index.ImageList) {
      MonoArray* sprites = mono_array_new(domain, FrameworkClasses::Find("Sprite"), data.Sprites.size());
      for (std::size_t i = 0; i < data.Sprites.size(); ++i)
        mono_array_setref(sprites, i, ManagedAssets::Wrap(data.Sprites[i]));
      mono_array_setref(pairs, at++, FrameworkClasses::Wrap(data.Image.Get()));
      mono_array_setref(pairs, at++, reinterpret_cast<MonoObject*>(sprites));
    }
    return pairs;
  });
}

// imageIds: each entry's image (0: none); spriteCounts: how many of spriteIds are its sprites.
void SetImageList(std::int32_t id, MonoArray* imageIds, MonoArray* spriteCounts, MonoArray* spriteIds) {
  NativeCall([&] {
    ImageSpriteIndex& index = LiveObject<ImageSpriteIndex>(id, kSprites);
    const std::uintptr_t entries = mono_array_length(imageIds);
    if (mono_array_length(spriteCounts) != entries) throw std::invalid_argument("ImageList: a count per entry");
    std::vector<ImageSpriteIndexData> list(entries);
    std::uintptr_t next = 0;
    for (std::uintptr_t e = 0; e < entries; ++e) {
      list[e].Image = dynamic_cast<engine::Image*>(engine::Object::FindById(mono_array_get(imageIds, std::int32_t, e)));
      const auto count = static_cast<std::uintptr_t>(mono_array_get(spriteCounts, std::int32_t, e));
      if (count > mono_array_length(spriteIds) - next) throw std::invalid_argument("ImageList: too few sprites");
      for (std::uintptr_t i = 0; i < count; ++i)
        list[e].Sprites.push_back(ManagedAssets::Find<engine::Sprite>(mono_array_get(spriteIds, std::int32_t, next++)));
    }
    index.ImageList = std::move(list);
  });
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
  ClrRuntime::AddInternalCall(prefix + "SetOrderField", &FieldSetter<&UIEffectSort::Order, kSort>);
  ClrRuntime::AddInternalCall(prefix + "SetIsAutoOrder", &FieldSetter<&UIEffectSort::IsAutoOrder, kSort>);
  ClrRuntime::AddInternalCall(prefix + "SetIndexField", &FieldSetter<&ImageSpriteIndex::Index, kSprites>);
  ClrRuntime::AddInternalCall(prefix + "GetImageList", &GetImageList);
  ClrRuntime::AddInternalCall(prefix + "SetImageList", &SetImageList);
}

}  // namespace quarle
