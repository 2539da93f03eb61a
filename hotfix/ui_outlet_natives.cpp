// Internal calls of Quarle.Native.OutletNative: the element registries (UIOutlet's list,
// ModelOutlet's nodes), UISkin's current skin and RectInfo's snapshots as hot-fix code
// reaches them. A rectangle snapshot crosses as 11 numbers: anchored position (x, y, z),
// anchor max, anchor min, size delta, pivot.
#include <mono/metadata/appdomain.h>
#include <mono/metadata/object.h>

#include <cstdint>
#include <stdexcept>
#include <string>

#include "engine/clr/clr_runtime.h"
#include "engine/core/game_object.h"
#include "hotfix/framework_classes.h"
#include "hotfix/live_object.h"
#include "hotfix/managed_component_types.h"
#include "hotfix/native_call.h"
#include "hotfix/native_fields.h"
#include "hotfix/ui_natives.h"
#include "ui/model_outlet.h"
#include "ui/rect_info.h"
#include "ui/ui_outlet.h"
#include "ui/ui_skin.h"

namespace quarle {
namespace {

constexpr char kUISkin[] = "the UISkin";
constexpr std::uintptr_t kRectValues = 11;

MonoArray* GetOutletInfos(std::int32_t id) {
  return NativeCall([&] {
    const UIOutlet& outlet = LiveObject<UIOutlet>(id, "the UIOutlet");
    MonoArray* triples = mono_array_new(mono_domain_get(), mono_get_object_class(), outlet.OutletInfos.size() * 3);
    std::uintptr_t i = 0;
    for (const OutletInfo& info : outlet.OutletInfos) {
      mono_array_setref(triples, i++, ManagedText(info.Name));
      mono_array_setref(triples, i++, ManagedText(info.ComponentType));
      mono_array_setref(triples, i++, FrameworkClasses::Wrap(info.Object.Get()));
    }
    return triples;
  });
}

MonoObject* GetNode(std::int32_t id, MonoString* name) {
  return NativeCall([&] { return FrameworkClasses::Wrap(LiveObject<ModelOutlet>(id, "the ModelOutlet").GetNode(TextOf(name))); });
}

engine::GameObject* ElementOrNull(std::int32_t id) {
  return dynamic_cast<engine::GameObject*>(engine::Object::FindById(id));
}

void ReadRect(MonoArray* values, std::uintptr_t at, RectInfo& info) {
  if (values == nullptr || mono_array_length(values) < at + kRectValues)
    throw std::invalid_argument("a rectangle snapshot needs 11 numbers");
  const auto v = [&](std::uintptr_t k) { return mono_array_get(values, float, at + k); };
  info.anchoredPosition = {v(0), v(1), v(2)};
  info.anchorMax = {v(3), v(4)};
  info.anchorMin = {v(5), v(6)};
  info.sizeDelta = {v(7), v(8)};
  info.pivot = {v(9), v(10)};
}

void WriteRect(const RectInfo& info, MonoArray* values, std::uintptr_t at) {
  const float v[kRectValues] = {info.anchoredPosition.x, info.anchoredPosition.y, info.anchoredPosition.z,
                                info.anchorMax.x,        info.anchorMax.y,        info.anchorMin.x,
                                info.anchorMin.y,        info.sizeDelta.x,        info.sizeDelta.y,
                                info.pivot.x,            info.pivot.y};
  for (std::uintptr_t k = 0; k < kRectValues; ++k) mono_array_set(values, float, at + k, v[k]);
}

// The managed snapshot as a native one over the element of `objId` (none when it is gone).
RectInfo RectOf(std::int32_t objId, MonoArray* values) {
  RectInfo info;
  info.obj = ElementOrNull(objId);
  ReadRect(values, 0, info);
  return info;
}

void RefreshRect(std::int32_t objId, MonoArray* values) {
  NativeCall([&] {
    RectInfo info = RectOf(objId, values);
    info.RefreshTramsform();
    WriteRect(info, values, 0);
  });
}

void ApplyRect(std::int32_t objId, MonoArray* values) {
  NativeCall([&] { RectOf(objId, values).ApplyRectTramsform(); });
}

// Which skin a call names, shared with UISkin.cs: an entry of dicSkinInfo by its index, the
// one CurrSkin reads (the first with currSkinId), or the copy the component keeps (currSkin).
constexpr std::int32_t kFirstWithCurrentId = -1;
constexpr std::int32_t kKeptCopy = -2;

const SkinInfo* SkinAt(const UISkin& component, std::int32_t which) {
  if (which == kFirstWithCurrentId) return const_cast<UISkin&>(component).CurrSkin();
  if (which == kKeptCopy) return component.currSkin ? &*component.currSkin : nullptr;
  if (which < 0 || static_cast<std::size_t>(which) >= component.dicSkinInfo.size())
    throw std::out_of_range("UISkin: no skin at index " + std::to_string(which));
  return &component.dicSkinInfo[static_cast<std::size_t>(which)];
}

MonoBoolean GetSkin(std::int32_t id, std::int32_t which, std::int32_t* skinId, std::int32_t* skinName,
                    MonoArray** objs, MonoArray** rects, MonoArray** shows) {
  return NativeCall([&]() -> MonoBoolean {
    const SkinInfo* skin = SkinAt(LiveObject<UISkin>(id, kUISkin), which);
    if (skin == nullptr) return false;
    *skinId = skin->id;
    *skinName = skin->skinName;
    MonoDomain* domain = mono_domain_get();
    const std::size_t count = skin->objRectInfo.size();
    *objs = mono_array_new(domain, FrameworkClasses::Find("GameObject"), count);
    *rects = mono_array_new(domain, mono_get_single_class(), count * kRectValues);
    *shows = mono_array_new(domain, mono_get_boolean_class(), count);
    for (std::size_t i = 0; i < count; ++i) {
      const RectInfo& info = skin->objRectInfo[i];
      mono_array_setref(*objs, i, FrameworkClasses::Wrap(info.obj.Get()));
      WriteRect(info, *rects, i * kRectValues);
      mono_array_set(*shows, MonoBoolean, i, info.IsShow);
    }
    return true;
  });
}

std::int32_t GetSkinCount(std::int32_t id) {
  return NativeCall(
      [&] { return static_cast<std::int32_t>(LiveObject<UISkin>(id, kUISkin).dicSkinInfo.size()); });
}

void ClearSkins(std::int32_t id) {
  NativeCall([&] { LiveObject<UISkin>(id, kUISkin).dicSkinInfo.clear(); });
}

SkinInfo SkinOf(std::int32_t skinId, std::int32_t skinName, MonoArray* objs, MonoArray* rects, MonoArray* shows) {
  SkinInfo skin;
  skin.id = skinId;
  skin.skinName = skinName;
  const std::uintptr_t count = objs != nullptr ? mono_array_length(objs) : 0;
  if (count > 0 && (shows == nullptr || mono_array_length(shows) != count))
    throw std::invalid_argument("UISkin: every element needs its IsShow");
  for (std::uintptr_t i = 0; i < count; ++i) {
    RectInfo info;
    info.obj = ElementOrNull(mono_array_get(objs, std::int32_t, i));
    ReadRect(rects, i * kRectValues, info);
    info.IsShow = mono_array_get(shows, MonoBoolean, i) != 0;
    skin.objRectInfo.push_back(std::move(info));
  }
  return skin;
}

// Appends to dicSkinInfo, or stores the kept copy (has false clears it).
void StoreSkin(std::int32_t id, std::int32_t which, MonoBoolean has, std::int32_t skinId, std::int32_t skinName,
               MonoArray* objs, MonoArray* rects, MonoArray* shows) {
  NativeCall([&] {
    UISkin& component = LiveObject<UISkin>(id, kUISkin);
    if (which != kKeptCopy) {
      if (!has) throw std::invalid_argument("UISkin.dicSkinInfo: a skin entry is null");
      component.dicSkinInfo.push_back(SkinOf(skinId, skinName, objs, rects, shows));
      return;
    }
    if (!has) {
      component.SetCurrSkin(nullptr);
      return;
    }
    const SkinInfo skin = SkinOf(skinId, skinName, objs, rects, shows);
    component.SetCurrSkin(&skin);
  });
}

}  // namespace

void RegisterOutletNatives() {
  using engine::ClrRuntime;
  ManagedComponentTypes::Register<UIOutlet>("UIOutlet");
  ManagedComponentTypes::Register<ModelOutlet>("ModelOutlet");
  ManagedComponentTypes::Register<UISkin>("UISkin");
  const std::string prefix = "Quarle.Native.OutletNative::";
  ClrRuntime::AddInternalCall(prefix + "GetOutletInfos", &GetOutletInfos);
  ClrRuntime::AddInternalCall(prefix + "GetNode", &GetNode);
  ClrRuntime::AddInternalCall(prefix + "GetCurrSkinId", &FieldGetter<&UISkin::currSkinId, kUISkin>);
  ClrRuntime::AddInternalCall(prefix + "SetCurrSkinId", &FieldSetter<&UISkin::currSkinId, kUISkin>);
  ClrRuntime::AddInternalCall(prefix + "GetSkin", &GetSkin);
  ClrRuntime::AddInternalCall(prefix + "GetSkinCount", &GetSkinCount);
  ClrRuntime::AddInternalCall(prefix + "ClearSkins", &ClearSkins);
  ClrRuntime::AddInternalCall(prefix + "StoreSkin", &StoreSkin);
  ClrRuntime::AddInternalCall(prefix + "RefreshRect", &RefreshRect);
  ClrRuntime::AddInternalCall(prefix + "ApplyRect", &ApplyRect);
}

}  // namespace quarle
