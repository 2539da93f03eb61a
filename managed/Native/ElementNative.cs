// Internal calls of the lightmap settings, ModelOutlet's list, the visibility extensions and the
// audio clip tools.
using System.Runtime.CompilerServices;

namespace Quarle.Native {

internal static class ElementNative {
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern int GetLightmapIndex(int settingId);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void SetLightmapIndex(int settingId, int value);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void GetLightmapScaleOffset(int settingId, out Vector4 value);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void SetLightmapScaleOffset(int settingId, ref Vector4 value);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern bool IsLightMapGo(int gameObjectId);
  // scene: a SceneLightMapSetting, else a RendererLightMapSetting; save, else load.
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void LightMapSettings(int settingId, bool scene, bool save);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern int GetLightmapsMode(int settingId);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void SetLightmapsMode(int settingId, int mode);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern int GetSceneLightmapsMode();
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void SetSceneLightmapsMode(int mode);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern int GetLightmapCount();

  // The textures' instance ids, 0 for an empty place; near: the directional ones.
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern int[] GetLightmapTextures(int settingId, bool near);
  // Node name and node of each entry, in list order.
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern object[] GetModelOutletInfos(int outletId);

  // Ids of 0 are missing elements.
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void SetVisible(int gameObjectId, bool isVisible);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern bool IsVisible(int gameObjectId);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void ResetTransformation(int transformId);

  // The clip's instance id, 0 for none.
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern int GetClip(int audioSourceId);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern bool IsSampleAudioClip(int clipId, int otherId);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern float GetAudioClipLength(int clipId);
  // material: the id is a Material's, else a game object's.
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void ResetShader(int id, bool material);
}

}  // namespace Quarle.Native
