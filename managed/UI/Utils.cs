// Small class-level helpers for the game code: audio clip comparison and the shader resets
// that only matter inside the editor (bundled materials there lose their shaders; a player
// build finds them in place, so they do nothing here).
using Quarle.Native;

public static partial class Utils {
  // True when both are the same clip; two absent clips count as the same.
  public static bool IsSampleAudioClip(AudioClip clip, AudioClip other) {
    return AudioClipTools.Instance.IsSampleAudioClip(clip, other);
  }
  public static void ResetShader(GameObject obj) { ElementNative.ResetShader(Object.IdOf(obj), false); }
  public static void ResetMaterialShader(Material material) {
    ElementNative.ResetShader(Object.IdOf(material), true);
  }
}
