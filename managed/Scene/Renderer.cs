// Base of what draws in the world (sprites, meshes, effects): the sorting order it draws in,
// its material, and the baked lightmap it reads (an index into the scene's lightmaps, -1 for
// none, and the scale-offset of its area there).
using Quarle.Native;

public class Renderer : Component {
  protected Renderer() {}

  public int sortingOrder {
    get { return RendererNative.GetInt(m_InstanceID, RendererNative.kSortingOrder); }
    set { RendererNative.SetInt(m_InstanceID, RendererNative.kSortingOrder, value); }
  }
  public int lightmapIndex {
    get { return RendererNative.GetInt(m_InstanceID, RendererNative.kLightmapIndex); }
    set { RendererNative.SetInt(m_InstanceID, RendererNative.kLightmapIndex, value); }
  }
  public Vector4 lightmapScaleOffset {
    get {
      Vector4 value;
      RendererNative.GetScaleOffset(m_InstanceID, out value);
      return value;
    }
    set { RendererNative.SetScaleOffset(m_InstanceID, ref value); }
  }
  // The first material, or null.
  public Material sharedMaterial {
    get { return AssetWrapper.Of<Material>(RendererNative.GetSharedMaterial(m_InstanceID)); }
  }
}
