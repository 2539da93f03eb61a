// Audio clip queries for the game code, through one shared instance:
//   float seconds = AudioClipTools.Instance.getAudioClipLength(AudioClipTools.Instance.getClip(source));
using Quarle.Native;

public sealed class AudioClipTools {
  static AudioClipTools s_Instance;

  AudioClipTools() {}

  // Made on first use.
  public static AudioClipTools Instance {
    get {
      if (s_Instance == null) s_Instance = new AudioClipTools();
      return s_Instance;
    }
  }

  // The source's clip; null without a source or a clip.
  public AudioClip getClip(AudioSource audioSource) {
    return AssetWrapper.Of<AudioClip>(ElementNative.GetClip(Object.IdOf(audioSource)));
  }
  // True when both are the same clip; two absent clips count as the same.
  public bool IsSampleAudioClip(AudioClip clip, AudioClip other) {
    return ElementNative.IsSampleAudioClip(Object.IdOf(clip), Object.IdOf(other));
  }
  // Seconds; 0 without a clip.
  public float getAudioClipLength(AudioClip clip) {
    return ElementNative.GetAudioClipLength(Object.IdOf(clip));
  }
}
