// A sound and a font, as bundles hold them.
using Quarle.Native;

public sealed class AudioClip : Object {
  AudioClip() {}

  // In seconds.
  public float length { get { return AssetNative.GetFloat(m_InstanceID, AssetNative.kLength); } }
  public int channels { get { return AssetNative.GetInt(m_InstanceID, AssetNative.kChannels); } }
  public int frequency { get { return AssetNative.GetInt(m_InstanceID, AssetNative.kFrequency); } }
}

public sealed class Font : Object {
  Font() {}
}
