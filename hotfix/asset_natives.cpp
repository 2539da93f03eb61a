// Internal calls of Quarle.Native.AssetNative: what hot-fix code reads of the assets it
// loaded (a texture's size, an atlas's sprites, a material's values, a clip's length) and the
// sprite atlases that SpriteAtlasList and SpriteAtlasSouce hold.
#include <mono/metadata/appdomain.h>
#include <mono/metadata/object.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "assets/sprite_atlas_list.h"
#include "assets/sprite_atlas_souce.h"
#include "engine/clr/clr_runtime.h"
#include "hotfix/framework_classes.h"
#include "hotfix/live_object.h"
#include "hotfix/managed_assets.h"
#include "hotfix/managed_component_types.h"
#include "hotfix/native_call.h"
#include "hotfix/natives.h"

namespace quarle {
namespace {

using engine::Asset;

// An asset hot-fix code loaded, or one the engine holds (a scene's lightmaps) that hot-fix
// code was handed by id: either is alive while this call runs.
template <typename T>
T& AssetOf(std::int32_t id) {
  // The shared_ptr found here ends with this statement, so the caller gets a reference that owns
  // nothing. Use it within the running call and don't store it.
  if (auto asset = ManagedAssets::Find<T>(id)) return *asset;
  // dynamic_cast gives null for an object of another class and passes a null pointer through as
  // null, so both cases fall to the one throw below.
  if (auto* held = dynamic_cast<T*>(engine::Object::FindById(id))) return *held;
  throw std::invalid_argument("the asset (instance id " + std::to_string(id) +
                              ") has been unloaded or is of another kind");
}

// Selectors shared with AssetNative.cs.
std::int32_t GetInt(std::int32_t id, std::int32_t which) {
  // The stated return type makes every branch convert to the 32-bit integer the managed side
  // expects; without it the returns would all have to deduce one type by themselves.
  return NativeCall([&]() -> std::int32_t {
    // The selector also decides which kind of asset the id must name: 2 with an atlas's id gives
    // its sprite count, while 2 with a texture's id throws in AssetOf.
    switch (which) {
      case 0:
        return AssetOf<engine::Texture2D>(id).width;
      case 1:
        return AssetOf<engine::Texture2D>(id).height;
      case 2:
        return AssetOf<engine::SpriteAtlas>(id).spriteCount();
      case 3:
        return AssetOf<engine::AudioClip>(id).channels;
      // Reached by 4 and by every other number not listed above, so a new selector needs its own
      // case before this one.
      default:
        return AssetOf<engine::AudioClip>(id).frequency;
    }
  });
}

float GetFloat(std::int32_t id, std::int32_t which) {
  return NativeCall([&] {
    // Just the chosen arm runs, so an id is looked up as one kind: selector 0 needs a sprite,
    // anything else an audio clip.
    return which == 0 ? AssetOf<engine::Sprite>(id).pixelsPerUnit : AssetOf<engine::AudioClip>(id).length();
  });
}

MonoObject* SpriteTexture(std::int32_t id) {
  return NativeCall([&] { return ManagedAssets::Wrap(AssetOf<engine::Sprite>(id).texture); });
}

MonoObject* AtlasSprite(std::int32_t id, MonoString* name) {
  return NativeCall(
      [&] { return ManagedAssets::Wrap(AssetOf<engine::SpriteAtlas>(id).GetSprite(TextOf(name))); });
}

MonoObject* MaterialShader(std::int32_t id) {
  return NativeCall([&] { return ManagedAssets::Wrap(AssetOf<engine::Material>(id).shader); });
}

// Tells a value that is absent from one that is zero, which MaterialGetFloat alone cannot do.
MonoBoolean MaterialHasFloat(std::int32_t id, MonoString* name) {
  return NativeCall(
      [&] { return static_cast<MonoBoolean>(AssetOf<engine::Material>(id).floats.contains(TextOf(name))); });
}

float MaterialGetFloat(std::int32_t id, MonoString* name) {
  return NativeCall([&] {
    const auto& floats = AssetOf<engine::Material>(id).floats;
    // find rather than operator[], which would add the missing name and make MaterialHasFloat
    // answer true after a mere read.
    auto found = floats.find(TextOf(name));
    return found == floats.end() ? 0.0f : found->second;
  });
}

void MaterialSetFloat(std::int32_t id, MonoString* name, float value) {
  // Adds the name when the material lacks it and overwrites it otherwise, so MaterialHasFloat is
  // true for that name afterwards.
  NativeCall([&] { AssetOf<engine::Material>(id).floats[TextOf(name)] = value; });
}

MonoArray* GetAtlasList(std::int32_t id) {
  return NativeCall([&]() -> MonoArray* {
    const auto& atlases = LiveObject<SpriteAtlasList>(id, "the SpriteAtlasList").AtlasList;
    // Sized to the list as it stands, so an empty list comes back as an array of length zero and
    // not as null.
    MonoArray* array =
        mono_array_new(mono_domain_get(), FrameworkClasses::Find("SpriteAtlas"), atlases.size());
    // Stored with mono_array_setref because a reference written into a managed array has to go
    // through the collector's write barrier.
    for (std::size_t i = 0; i < atlases.size(); ++i)
      mono_array_setref(array, i, ManagedAssets::Wrap(atlases[i]));
    return array;
  });
}

// Only atlases the hot-fix code was handed can be set: the ids name the kept assets.
std::shared_ptr<engine::SpriteAtlas> HandedAtlas(std::int32_t atlasId) {
  // Id 0 stands for no atlas: SetSouce clears its field with it, and SetAtlasList skips the entry.
  if (atlasId == 0) return nullptr;
  // There is no fallback to FindById as in AssetOf: the component stores a shared_ptr, and a bare
  // object pointer has no ownership to share.
  auto atlas = ManagedAssets::Find<engine::SpriteAtlas>(atlasId);
  if (!atlas) throw std::invalid_argument("the sprite atlas has been unloaded");
  return atlas;
}

void SetAtlasList(std::int32_t id, MonoArray* atlasIds) {
  NativeCall([&] {
    SpriteAtlasList& list = LiveObject<SpriteAtlasList>(id, "the SpriteAtlasList");
    // Built aside and moved in at the end, so an id that throws halfway leaves the component's old
    // list as it was. A null array counts as empty and clears the list.
    std::vector<std::shared_ptr<engine::SpriteAtlas>> atlases;
    const uintptr_t count = atlasIds != nullptr ? mono_array_length(atlasIds) : 0;
    for (uintptr_t i = 0; i < count; ++i) {
      // Zero ids are dropped and the rest close up: ids 5, 0, 7 store two atlases, the second at
      // index 1.
      if (auto atlas = HandedAtlas(mono_array_get(atlasIds, std::int32_t, i)))
        atlases.push_back(std::move(atlas));
    }
    list.AtlasList = std::move(atlases);
  });
}

MonoObject* GetSouce(std::int32_t id) {
  return NativeCall(
      [&] { return ManagedAssets::Wrap(LiveObject<SpriteAtlasSouce>(id, "the SpriteAtlasSouce").Souce); });
}

void SetSouce(std::int32_t id, std::int32_t atlasId) {
  // The right side of an assignment is evaluated first, so a bad atlas id throws before the
  // component is looked up or changed.
  NativeCall([&] { LiveObject<SpriteAtlasSouce>(id, "the SpriteAtlasSouce").Souce = HandedAtlas(atlasId); });
}

}  // namespace

void RegisterAssetNatives() {
  using engine::ClrRuntime;
  ManagedComponentTypes::Register<SpriteAtlasList>("SpriteAtlasList");
  ManagedComponentTypes::Register<SpriteAtlasSouce>("SpriteAtlasSouce");
  // Mono finds an internal call by its full name, namespace, class and method, so renaming one
  // here means renaming its declaration in the C# class too. Parameter types have to agree as
  // well, since the pointers carry no check.
  const std::string prefix = "Quarle.Native.AssetNative::";
  ClrRuntime::AddInternalCall(prefix + "GetInt", &GetInt);
  ClrRuntime::AddInternalCall(prefix + "GetFloat", &GetFloat);
  ClrRuntime::AddInternalCall(prefix + "SpriteTexture", &SpriteTexture);
  ClrRuntime::AddInternalCall(prefix + "AtlasSprite", &AtlasSprite);
  ClrRuntime::AddInternalCall(prefix + "MaterialShader", &MaterialShader);
  ClrRuntime::AddInternalCall(prefix + "MaterialHasFloat", &MaterialHasFloat);
  ClrRuntime::AddInternalCall(prefix + "MaterialGetFloat", &MaterialGetFloat);
  ClrRuntime::AddInternalCall(prefix + "MaterialSetFloat", &MaterialSetFloat);
  ClrRuntime::AddInternalCall(prefix + "GetAtlasList", &GetAtlasList);
  ClrRuntime::AddInternalCall(prefix + "SetAtlasList", &SetAtlasList);
  ClrRuntime::AddInternalCall(prefix + "GetSouce", &GetSouce);
  ClrRuntime::AddInternalCall(prefix + "SetSouce", &SetSouce);
}

}  // namespace quarle
