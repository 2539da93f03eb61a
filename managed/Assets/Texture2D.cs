// A texture of the bundles (lightmaps, sprite sheets). Its wrapper reads as null once nothing
// holds the texture any more.
using Quarle.Native;

public sealed class Texture2D : Object {
  Texture2D() {}

  public int width { get { return Size(true); } }
  public int height { get { return Size(false); } }

  int Size(bool wide) {
    int w, h;
    ElementNative.GetTextureSize(m_InstanceID, out w, out h);
    return wide ? w : h;
  }
}
