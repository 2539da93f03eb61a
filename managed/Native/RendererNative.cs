// Internal calls of the world's renderers, the animator's parameters and the audio source.
using System.Runtime.CompilerServices;

namespace Quarle.Native {

internal static class RendererNative {
  // Selectors shared with renderer_natives.cpp.
  internal const int kSortingOrder = 0, kLightmapIndex = 1;

  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern int GetInt(int rendererId, int which);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void SetInt(int rendererId, int which, int value);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void GetScaleOffset(int rendererId, out Vector4 value);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void SetScaleOffset(int rendererId, ref Vector4 value);
  // The material's instance id, 0 for none.
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern int GetSharedMaterial(int rendererId);

  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern bool GetFlip(int spriteRendererId, bool y);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void SetFlip(int spriteRendererId, bool y, bool value);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void GetSpriteColor(int spriteRendererId, out Color value);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void SetSpriteColor(int spriteRendererId, ref Color value);

  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern int GetInteger(int animatorId, string name);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void SetInteger(int animatorId, string name, int value);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern float GetFloat(int animatorId, string name);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void SetFloat(int animatorId, string name, float value);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern bool GetBool(int animatorId, string name);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void SetBool(int animatorId, string name, bool value);
  // set false: ResetTrigger.
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void SetTrigger(int animatorId, string name, bool set);

  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern bool GetIsPlaying(int audioSourceId);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void PlayControl(int audioSourceId, bool play);
}

}  // namespace Quarle.Native
