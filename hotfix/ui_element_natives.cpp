// Internal calls of Quarle.Native.ElementNative: the lightmap settings of renderers and of
// the scene, ModelOutlet's list, the visibility extensions, and the audio clip tools as hot-fix
// code reaches them.
// Clips and materials cross as instance ids; 0 (or a clip no longer held) is no clip.
#include <mono/metadata/appdomain.h>
#include <mono/metadata/object.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/clr/clr_runtime.h"
#include "engine/core/assets.h"
#include "engine/core/game_object.h"
#include "engine/ui/audio_source.h"
#include "engine/ui/lightmap_settings.h"
#include "hotfix/framework_classes.h"
#include "hotfix/live_object.h"
#include "hotfix/managed_component_types.h"
#include "hotfix/native_call.h"
#include "hotfix/natives.h"
#include "ui/audio_clip_tools.h"
#include "ui/extension_methods.h"
#include "ui/model_outlet.h"
#include "ui/renderer_light_map_setting.h"
#include "ui/scene_light_map_setting.h"
#include "ui/utils.h"

namespace quarle {
namespace {

// LiveObject hands back a reference, so the callers of this and of LiveSceneSetting use the
// setting directly and have no null to test, unlike the calls that go through Found.
RendererLightMapSetting& LiveRendererSetting(std::int32_t id) {
  return LiveObject<RendererLightMapSetting>(id, "the RendererLightMapSetting");
}
SceneLightMapSetting& LiveSceneSetting(std::int32_t id) {
  return LiveObject<SceneLightMapSetting>(id, "the SceneLightMapSetting");
}

std::int32_t GetLightmapIndex(std::int32_t id) {
  return NativeCall([&] { return LiveRendererSetting(id).lightmapIndex; });
}
void SetLightmapIndex(std::int32_t id, std::int32_t value) {
  NativeCall([&] { LiveRendererSetting(id).lightmapIndex = value; });
}
// The vector crosses by pointer. The field is read first and then copied out, so nothing is
// written to the caller's storage until the lookup has given an object.
void GetLightmapScaleOffset(std::int32_t id, engine::Vector4* value) {
  NativeCall([&] { *value = LiveRendererSetting(id).lightmapScaleOffset; });
}
void SetLightmapScaleOffset(std::int32_t id, const engine::Vector4* value) {
  NativeCall([&] { LiveRendererSetting(id).lightmapScaleOffset = *value; });
}

// The live object of an id, or null for 0 or one destroyed (the callee decides what null does).
template <typename T>
T* Found(std::int32_t id) {
  // The cast also gives null for a live object of another class: an AudioClip's id asked for as a
  // Material counts as not found. 0 is answered without a lookup.
  return id == 0 ? nullptr : dynamic_cast<T*>(engine::Object::FindById(id));
}

// The id is that of a game object, not of a setting, so it goes through Found, and a null goes on
// to the static check.
MonoBoolean IsLightMapGo(std::int32_t gameObjectId) {
  return RendererLightMapSetting::IsLightMapGo(Found<engine::GameObject>(gameObjectId));
}

// One call covers four cases: scene picks the class the id is looked up as, save picks the method.
// With scene 1 and save 0, SceneLightMapSetting::LoadSettings runs. The id must belong to the
// class that the flag names.
void LightMapSettings(std::int32_t id, MonoBoolean scene, MonoBoolean save) {
  NativeCall([&] {
    if (scene) {
      SceneLightMapSetting& setting = LiveSceneSetting(id);
      save ? setting.SaveSettings() : setting.LoadSettings();
    } else {
      RendererLightMapSetting& setting = LiveRendererSetting(id);
      save ? setting.SaveSettings() : setting.LoadSettings();
    }
  });
}

// Casting an integer to an enum checks nothing, so the value is compared with the two accepted
// modes first. Any other number ends in invalid_argument and reaches neither a setting nor the
// engine. Both callers run this inside NativeCall.
engine::LightmapsMode ModeOf(std::int32_t mode) {
  if (mode != static_cast<std::int32_t>(engine::LightmapsMode::NonDirectional) &&
      mode != static_cast<std::int32_t>(engine::LightmapsMode::CombinedDirectional))
    throw std::invalid_argument("no such LightmapsMode " + std::to_string(mode));
  return static_cast<engine::LightmapsMode>(mode);
}
// This is the mode kept in one SceneLightMapSetting; GetSceneLightmapsMode reads the engine's own,
// which needs no id.
std::int32_t GetLightmapsMode(std::int32_t id) {
  return NativeCall([&] { return static_cast<std::int32_t>(LiveSceneSetting(id).mode); });
}
void SetLightmapsMode(std::int32_t id, std::int32_t mode) {
  // The right side of an assignment is evaluated first, so a bad mode throws before the setting is
  // looked up, and the field keeps its old value.
  NativeCall([&] { LiveSceneSetting(id).mode = ModeOf(mode); });
}
std::int32_t GetSceneLightmapsMode() {
  return static_cast<std::int32_t>(engine::LightmapSettings::lightmapsMode());
}
void SetSceneLightmapsMode(std::int32_t mode) {
  NativeCall([&] { engine::LightmapSettings::SetLightmapsMode(ModeOf(mode)); });
}
std::int32_t GetLightmapCount() {
  return static_cast<std::int32_t>(engine::LightmapSettings::lightmaps().size());
}

// The instance ids of the colour (far) or directional (near) textures, 0 for an empty place.
MonoArray* GetLightmapTextures(std::int32_t id, MonoBoolean near) {
  return NativeCall([&] {
    const SceneLightMapSetting& setting = LiveSceneSetting(id);
    const auto& textures = near ? setting.lightmapNear : setting.lightmapFar;
    // The array is as long as the list and keeps its places, so index i means the same lightmap on
    // both sides. Textures with ids 12 and 15 around an empty place give {12, 0, 15}.
    MonoArray* ids = mono_array_new(mono_domain_get(), mono_get_int32_class(), textures.size());
    for (std::size_t i = 0; i < textures.size(); ++i)
      mono_array_set(ids, std::int32_t, i, textures[i] != nullptr ? textures[i]->GetInstanceID() : 0);
    return ids;
  });
}

// Each entry's node name and node, in list order.
MonoArray* GetModelOutletInfos(std::int32_t id) {
  return NativeCall([&] {
    const ModelOutlet& outlet = LiveObject<ModelOutlet>(id, "the ModelOutlet");
    // Names and nodes share one flat object array, two places for each entry: entry k has its name
    // at 2k and its node at 2k + 1. Three entries make six places, with the second entry at 2 and
    // 3.
    MonoArray* pairs =
        mono_array_new(mono_domain_get(), mono_get_object_class(), outlet.OutletInfos.size() * 2);
    std::uintptr_t i = 0;
    for (const ModelOutletInfo& info : outlet.OutletInfos) {
      // References stored in a managed array go through mono_array_setref, which lets the garbage
      // collector see the write. The plain integers of GetLightmapTextures need no such step.
      mono_array_setref(pairs, i++, ManagedText(info.NodeName));
      mono_array_setref(pairs, i++, FrameworkClasses::Wrap(info.transform.Get()));
    }
    return pairs;
  });
}

void SetVisible(std::int32_t id, MonoBoolean isVisible) {
  NativeCall([&] { ExtensionMethods::SetVisible(Found<engine::GameObject>(id), isVisible != 0); });
}
MonoBoolean IsVisible(std::int32_t id) { return ExtensionMethods::IsVisible(Found<engine::GameObject>(id)); }
// The id has to be the Transform's own; the id of another kind of object arrives as null.
void ResetTransformation(std::int32_t id) {
  NativeCall([&] { ExtensionMethods::ResetTransformation(Found<engine::Transform>(id)); });
}

// A clip as the tools take it: shared without owning, since the id's holder keeps it alive
// for the length of the call.
std::shared_ptr<engine::AudioClip> Clip(std::int32_t id) {
  // This is the aliasing constructor with an empty owner: get() returns the clip, but there is no
  // reference count. A copy kept after the call would not keep the clip alive. When nothing is
  // found the result compares equal to nullptr.
  return {std::shared_ptr<engine::AudioClip>(), Found<engine::AudioClip>(id)};
}
std::int32_t GetClip(std::int32_t sourceId) {
  const auto clip = AudioClipTools::Instance().getClip(Found<engine::AudioSource>(sourceId));
  return clip != nullptr ? clip->GetInstanceID() : 0;
}
// Each id gets its own shared_ptr, but the same id gives the same raw pointer, so comparing the
// two pointers still works.
MonoBoolean IsSampleAudioClip(std::int32_t clipId, std::int32_t otherId) {
  return Utils::IsSampleAudioClip(Clip(clipId), Clip(otherId));
}
float GetAudioClipLength(std::int32_t clipId) {
  return AudioClipTools::Instance().getAudioClipLength(Clip(clipId));
}

// The flag decides how the id is read: as a Material, wrapped without ownership as in Clip, or as
// a GameObject.
void ResetShader(std::int32_t id, MonoBoolean material) {
  if (material) {
    Utils::ResetMaterialShader({std::shared_ptr<engine::Material>(), Found<engine::Material>(id)});
  } else {
    Utils::ResetShader(Found<engine::GameObject>(id));
  }
}

}  // namespace

void RegisterUiElementNatives() {
  using engine::ClrRuntime;
  ManagedComponentTypes::Register<RendererLightMapSetting>("RendererLightMapSetting");
  ManagedComponentTypes::Register<SceneLightMapSetting>("SceneLightMapSetting");
  // Joined with a method name this gives, for example, Quarle.Native.ElementNative::GetClip, the
  // form in which Mono names internal calls. The parameters of each function must fit the managed
  // declaration, with MonoBoolean as one byte, so change both sides together.
  const std::string prefix = "Quarle.Native.ElementNative::";
  ClrRuntime::AddInternalCall(prefix + "GetLightmapIndex", &GetLightmapIndex);
  ClrRuntime::AddInternalCall(prefix + "SetLightmapIndex", &SetLightmapIndex);
  ClrRuntime::AddInternalCall(prefix + "GetLightmapScaleOffset", &GetLightmapScaleOffset);
  ClrRuntime::AddInternalCall(prefix + "SetLightmapScaleOffset", &SetLightmapScaleOffset);
  ClrRuntime::AddInternalCall(prefix + "IsLightMapGo", &IsLightMapGo);
  ClrRuntime::AddInternalCall(prefix + "LightMapSettings", &LightMapSettings);
  ClrRuntime::AddInternalCall(prefix + "GetLightmapsMode", &GetLightmapsMode);
  ClrRuntime::AddInternalCall(prefix + "SetLightmapsMode", &SetLightmapsMode);
  ClrRuntime::AddInternalCall(prefix + "GetSceneLightmapsMode", &GetSceneLightmapsMode);
  ClrRuntime::AddInternalCall(prefix + "SetSceneLightmapsMode", &SetSceneLightmapsMode);
  ClrRuntime::AddInternalCall(prefix + "GetLightmapCount", &GetLightmapCount);
  ClrRuntime::AddInternalCall(prefix + "GetLightmapTextures", &GetLightmapTextures);
  ClrRuntime::AddInternalCall(prefix + "GetModelOutletInfos", &GetModelOutletInfos);
  ClrRuntime::AddInternalCall(prefix + "SetVisible", &SetVisible);
  ClrRuntime::AddInternalCall(prefix + "IsVisible", &IsVisible);
  ClrRuntime::AddInternalCall(prefix + "ResetTransformation", &ResetTransformation);
  ClrRuntime::AddInternalCall(prefix + "GetClip", &GetClip);
  ClrRuntime::AddInternalCall(prefix + "IsSampleAudioClip", &IsSampleAudioClip);
  ClrRuntime::AddInternalCall(prefix + "GetAudioClipLength", &GetAudioClipLength);
  ClrRuntime::AddInternalCall(prefix + "ResetShader", &ResetShader);
}

}  // namespace quarle
