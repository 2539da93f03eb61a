// Internal calls of Quarle.Native.RendererNative: the world's renderers (sorting, lightmap,
// material; a sprite's mirroring and tint), the animator's parameters and the audio source's
// playing, as hot-fix code reaches them.
#include <mono/metadata/object.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/clr/clr_runtime.h"
#include "engine/core/assets.h"
#include "engine/ui/animator.h"
#include "engine/ui/audio_source.h"
#include "engine/ui/renderer.h"
#include "engine/ui/sprite_renderer.h"
#include "hotfix/live_object.h"
#include "hotfix/managed_component_types.h"
#include "hotfix/native_call.h"
#include "hotfix/natives.h"

namespace quarle {
namespace {

// Selectors shared with RendererNative.cs.
enum Int { kSortingOrder = 0, kLightmapIndex = 1 };

engine::Renderer& LiveRenderer(std::int32_t id) { return LiveObject<engine::Renderer>(id, "the Renderer"); }

int& IntAt(engine::Renderer& renderer, std::int32_t which) {
  if (which == kSortingOrder) return renderer.sortingOrder;
  if (which == kLightmapIndex) return renderer.lightmapIndex;
  throw std::invalid_argument("Renderer has no such number");
}
std::int32_t GetInt(std::int32_t id, std::int32_t which) {
  return NativeCall([&]() -> std::int32_t { return IntAt(LiveRenderer(id), which); });
}
void SetInt(std::int32_t id, std::int32_t which, std::int32_t value) {
  NativeCall([&] { IntAt(LiveRenderer(id), which) = value; });
}
void GetScaleOffset(std::int32_t id, engine::Vector4* value) {
  NativeCall([&] { *value = LiveRenderer(id).lightmapScaleOffset; });
}
void SetScaleOffset(std::int32_t id, const engine::Vector4* value) {
  NativeCall([&] { LiveRenderer(id).lightmapScaleOffset = *value; });
}
std::int32_t IdOf(const std::shared_ptr<engine::Asset>& asset) {
  return asset != nullptr ? asset->GetInstanceID() : 0;
}
std::int32_t GetSharedMaterial(std::int32_t id) {
  return NativeCall([&] { return IdOf(LiveRenderer(id).sharedMaterial()); });
}

engine::SpriteRenderer& LiveSprite(std::int32_t id) {
  return LiveObject<engine::SpriteRenderer>(id, "the SpriteRenderer");
}
MonoBoolean GetFlip(std::int32_t id, MonoBoolean y) {
  return NativeCall([&]() -> MonoBoolean {
    const engine::SpriteRenderer& sprite = LiveSprite(id);
    return y ? sprite.flipY : sprite.flipX;
  });
}
void SetFlip(std::int32_t id, MonoBoolean y, MonoBoolean value) {
  NativeCall([&] {
    engine::SpriteRenderer& sprite = LiveSprite(id);
    (y ? sprite.flipY : sprite.flipX) = value != 0;
  });
}
void GetSpriteColor(std::int32_t id, engine::Color* value) {
  NativeCall([&] { *value = LiveSprite(id).color; });
}
void SetSpriteColor(std::int32_t id, const engine::Color* value) {
  NativeCall([&] { LiveSprite(id).color = *value; });
}

engine::Animator& LiveAnimator(std::int32_t id) { return LiveObject<engine::Animator>(id, "the Animator"); }
std::int32_t GetInteger(std::int32_t id, MonoString* name) {
  return NativeCall([&] { return LiveAnimator(id).GetInteger(TextOf(name)); });
}
void SetInteger(std::int32_t id, MonoString* name, std::int32_t value) {
  NativeCall([&] { LiveAnimator(id).SetInteger(TextOf(name), value); });
}
float GetFloat(std::int32_t id, MonoString* name) {
  return NativeCall([&] { return LiveAnimator(id).GetFloat(TextOf(name)); });
}
void SetFloat(std::int32_t id, MonoString* name, float value) {
  NativeCall([&] { LiveAnimator(id).SetFloat(TextOf(name), value); });
}
MonoBoolean GetBool(std::int32_t id, MonoString* name) {
  return NativeCall([&]() -> MonoBoolean { return LiveAnimator(id).GetBool(TextOf(name)); });
}
void SetBool(std::int32_t id, MonoString* name, MonoBoolean value) {
  NativeCall([&] { LiveAnimator(id).SetBool(TextOf(name), value != 0); });
}
void SetTrigger(std::int32_t id, MonoString* name, MonoBoolean set) {
  NativeCall([&] {
    engine::Animator& animator = LiveAnimator(id);
    if (set)
      animator.SetTrigger(TextOf(name));
    else
      animator.ResetTrigger(TextOf(name));
  });
}

engine::AudioSource& LiveSource(std::int32_t id) {
  return LiveObject<engine::AudioSource>(id, "the AudioSource");
}
MonoBoolean GetIsPlaying(std::int32_t id) {
  return NativeCall([&]() -> MonoBoolean { return LiveSource(id).isPlaying(); });
}
void PlayControl(std::int32_t id, MonoBoolean play) {
  NativeCall([&] {
    engine::AudioSource& source = LiveSource(id);
    if (play)
      source.Play();
    else
      source.Stop();
  });
}

}  // namespace

void RegisterRendererNatives() {
  using engine::ClrRuntime;
  // Any renderer answers GetComponent<Renderer>(); it cannot be added as such.
  ManagedComponentTypes::Register<engine::Renderer>("Renderer", {}, /*addable=*/false);
  ManagedComponentTypes::Register<engine::SpriteRenderer>("SpriteRenderer");
  ManagedComponentTypes::Register<engine::Animator>("Animator");
  ManagedComponentTypes::Register<engine::AudioSource>("AudioSource");
  const std::string prefix = "Quarle.Native.RendererNative::";
  ClrRuntime::AddInternalCall(prefix + "GetInt", &GetInt);
  ClrRuntime::AddInternalCall(prefix + "SetInt", &SetInt);
  ClrRuntime::AddInternalCall(prefix + "GetScaleOffset", &GetScaleOffset);
  ClrRuntime::AddInternalCall(prefix + "SetScaleOffset", &SetScaleOffset);
  ClrRuntime::AddInternalCall(prefix + "GetSharedMaterial", &GetSharedMaterial);
  ClrRuntime::AddInternalCall(prefix + "GetFlip", &GetFlip);
  ClrRuntime::AddInternalCall(prefix + "SetFlip", &SetFlip);
  ClrRuntime::AddInternalCall(prefix + "GetSpriteColor", &GetSpriteColor);
  ClrRuntime::AddInternalCall(prefix + "SetSpriteColor", &SetSpriteColor);
  ClrRuntime::AddInternalCall(prefix + "GetInteger", &GetInteger);
  ClrRuntime::AddInternalCall(prefix + "SetInteger", &SetInteger);
  ClrRuntime::AddInternalCall(prefix + "GetFloat", &GetFloat);
  ClrRuntime::AddInternalCall(prefix + "SetFloat", &SetFloat);
  ClrRuntime::AddInternalCall(prefix + "GetBool", &GetBool);
  ClrRuntime::AddInternalCall(prefix + "SetBool", &SetBool);
  ClrRuntime::AddInternalCall(prefix + "SetTrigger", &SetTrigger);
  ClrRuntime::AddInternalCall(prefix + "GetIsPlaying", &GetIsPlaying);
  ClrRuntime::AddInternalCall(prefix + "PlayControl", &PlayControl);
}

}  // namespace quarle
