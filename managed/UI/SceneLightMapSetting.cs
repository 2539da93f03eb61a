// The baked lightmaps of a scene (colour and directional textures) and its lightmap mode, so
// loading the scene's objects from a bundle installs its lighting again. Loaded when the
// component is created; LoadSettings installs them again.
using Quarle.Native;

public enum LightmapsMode { NonDirectional = 0, CombinedDirectional = 1 }

public sealed class SceneLightMapSetting : Component {
  SceneLightMapSetting() {}

  public LightmapsMode mode {
    get { return (LightmapsMode)ElementNative.GetLightmapsMode(m_InstanceID); }
    set { ElementNative.SetLightmapsMode(m_InstanceID, (int)value); }
  }

  // The colour (far) and directional (near) textures, as saved with the scene: copies of the
  // lists, null in an empty place.
  public Texture2D[] lightmapFar { get { return Textures(false); } }
  public Texture2D[] lightmapNear { get { return Textures(true); } }

  // Takes the scene's lightmaps and mode, then saves every RendererLightMapSetting of the scene.
  public void SaveSettings() { ElementNative.LightMapSettings(m_InstanceID, true, true); }
  // Installs the mode and, when there are textures, one lightmap per index of the longer list.
  public void LoadSettings() { ElementNative.LightMapSettings(m_InstanceID, true, false); }

  Texture2D[] Textures(bool near) {
    int[] ids = ElementNative.GetLightmapTextures(m_InstanceID, near);
    var textures = new Texture2D[ids.Length];
    for (int i = 0; i < ids.Length; i++) textures[i] = AssetWrapper.Of<Texture2D>(ids[i]);
    return textures;
  }
}

// The lightmaps the loaded scene is lit with.
public static class LightmapSettings {
  public static LightmapsMode lightmapsMode {
    get { return (LightmapsMode)ElementNative.GetSceneLightmapsMode(); }
    set { ElementNative.SetSceneLightmapsMode((int)value); }
  }
  // How many lightmaps are installed.
  public static int lightmapCount { get { return ElementNative.GetLightmapCount(); } }
}
