// A sound of the bundles. Its wrapper reads as null once nothing holds the clip any more.

public sealed class AudioClip : Object {
  AudioClip() {}

  // Seconds.
  public float length { get { return AudioClipTools.Instance.getAudioClipLength(this); } }

  internal static AudioClip Of(int id) {
    if (id == 0) return null;
    var clip = new AudioClip();
    clip.m_InstanceID = id;
    return clip;
  }
}
