// A texture and a sprite (a rectangle of a texture), as bundles hold them. Loaded assets stay
// valid until their bundle is unloaded with its assets; they then read as null.
using Quarle.Native;

public sealed class Texture2D : Object {
  Texture2D() {}

  public int width { get { return AssetNative.GetInt(m_InstanceID, AssetNative.kWidth); } }
  public int height { get { return AssetNative.GetInt(m_InstanceID, AssetNative.kHeight); } }
}

public sealed class Sprite : Object {
  Sprite() {}

  // The texture the sprite is cut from.
  public Texture2D texture { get { return AssetNative.SpriteTexture(m_InstanceID); } }
  public float pixelsPerUnit { get { return AssetNative.GetFloat(m_InstanceID, AssetNative.kPixelsPerUnit); } }
}
