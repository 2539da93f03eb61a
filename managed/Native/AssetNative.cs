// Internal calls of the asset classes (Texture2D, Sprite, SpriteAtlas, Material, AudioClip)
// and of the components that hold sprite atlases.
using System.Runtime.CompilerServices;

namespace Quarle.Native {

internal static class AssetNative {
  internal const int kWidth = 0, kHeight = 1, kSpriteCount = 2, kChannels = 3, kFrequency = 4;
  internal const int kPixelsPerUnit = 0, kLength = 1;

  // which: the k... values above, each read of the asset kind it belongs to.
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern int GetInt(int assetId, int which);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern float GetFloat(int assetId, int which);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern Texture2D SpriteTexture(int spriteId);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern Sprite AtlasSprite(int atlasId, string name);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern Shader MaterialShader(int materialId);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern bool MaterialHasFloat(int materialId, string name);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern float MaterialGetFloat(int materialId, string name);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void MaterialSetFloat(int materialId, string name, float value);

  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern SpriteAtlas[] GetAtlasList(int componentId);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void SetAtlasList(int componentId, int[] atlasIds);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern SpriteAtlas GetSouce(int componentId);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void SetSouce(int componentId, int atlasId);

  internal static int[] IdsOf(Object[] objects) {
    if (objects == null) return new int[0];
    var ids = new int[objects.Length];
    for (int i = 0; i < objects.Length; i++) ids[i] = Object.IdOf(objects[i]);
    return ids;
  }
}

}  // namespace Quarle.Native
