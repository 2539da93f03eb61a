// The baked lightmap values of the renderer on the same element (which lightmap, which area of
// it), so a copy made from a template is lit as the scene it was baked in. Loaded when the
// element is created; LoadSettings gives the renderer the values again.
using Quarle.Native;

public sealed class RendererLightMapSetting : Component {
  RendererLightMapSetting() {}

  public int lightmapIndex {
    get { return ElementNative.GetLightmapIndex(m_InstanceID); }
    set { ElementNative.SetLightmapIndex(m_InstanceID, value); }
  }
  public Vector4 lightmapScaleOffset {
    get {
      Vector4 value;
      ElementNative.GetLightmapScaleOffset(m_InstanceID, out value);
      return value;
    }
    set { ElementNative.SetLightmapScaleOffset(m_InstanceID, ref value); }
  }

  // True when go exists and has a renderer.
  public static bool IsLightMapGo(GameObject go) { return ElementNative.IsLightMapGo(IdOf(go)); }

  // Copies the renderer's lightmap index and scale-offset; nothing without a renderer.
  public void SaveSettings() { ElementNative.LightMapSettings(m_InstanceID, false, true); }
  // Gives the renderer the saved values; nothing without a renderer.
  public void LoadSettings() { ElementNative.LightMapSettings(m_InstanceID, false, false); }
}
