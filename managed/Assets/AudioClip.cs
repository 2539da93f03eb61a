// A sound of the bundles. Its wrapper reads as null once nothing holds the clip any more.
public sealed class AudioClip : Object {
  AudioClip() {}

  // In seconds.
  public float length { get { return AudioClipTools.Instance.getAudioClipLength(this); } }
}
