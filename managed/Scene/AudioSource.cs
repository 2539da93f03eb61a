// Plays an audio clip (the player keeps the play position in game time; it has no sound).
using Quarle.Native;

public sealed class AudioSource : Component {
  AudioSource() {}

  // The clip it plays, or null.
  public AudioClip clip { get { return AudioClipTools.Instance.getClip(this); } }
  public bool isPlaying { get { return RendererNative.GetIsPlaying(m_InstanceID); } }
  public void Play() { RendererNative.PlayControl(m_InstanceID, true); }
  public void Stop() { RendererNative.PlayControl(m_InstanceID, false); }
}
