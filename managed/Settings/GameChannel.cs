// One distribution channel. A GameChannel object is the framework's own descriptor seen from
// C#: what hot-fix code sets on AppSetting.channel (its name, its server URL) is what the
// analytics and the version request read, and the other way round.
using System;
using System.Collections.Concurrent;
using System.Collections.Generic;
using Quarle.Native;

public class GameChannel {
  public enum Source {
    TEST = 1,
    GOOGLE = 101,
    IOS = 102,
    WX_MINI_GAME = 103,
    TAPTAP = 104,
    ORVANE = 110,
    BRELLING = 112,
  }

  public const string MODE_DEV = "DEV";
  public const string MODE_PRODUCTION = "PRODUCTION";

  // Selectors of ChannelNative.GetText / SetText.
  const int kName = 0, kMode = 1, kBundleIdentifier = 2, kServerUrl = 3;

  // One reference to the native descriptor. The finalizer runs on the collector's thread: it
  // only queues the reference, and the main thread releases the queue when it next makes a
  // channel object.
  internal readonly IntPtr m_Native;
  static readonly ConcurrentQueue<IntPtr> s_Collected = new ConcurrentQueue<IntPtr>();

  // An empty development channel of source TEST.
  public GameChannel() : this(NewNative()) {}

  internal GameChannel(IntPtr native) { m_Native = native; }

  ~GameChannel() { s_Collected.Enqueue(m_Native); }

  static IntPtr NewNative() {
    ReleaseCollected();
    return ChannelNative.New();
  }

  static void ReleaseCollected() {
    IntPtr native;
    while (s_Collected.TryDequeue(out native)) ChannelNative.Release(native);
  }

  public string name {
    get { return ChannelNative.GetText(m_Native, kName); }
    set { ChannelNative.SetText(m_Native, kName, value); }
  }
  public Source source {
    get { return (Source)ChannelNative.GetSource(m_Native); }
    set { ChannelNative.SetSource(m_Native, (int)value); }
  }
  public string mode {
    get { return ChannelNative.GetText(m_Native, kMode); }
    set { ChannelNative.SetText(m_Native, kMode, value); }
  }
  public string bundleIdentifier {
    get { return ChannelNative.GetText(m_Native, kBundleIdentifier); }
    set { ChannelNative.SetText(m_Native, kBundleIdentifier, value); }
  }
  // Read: a copy of the channel's values (null when it has none); changes reach the channel
  // when the map is assigned again.
  public Dictionary<string, string> addition {
    get {
      string[] pairs = ChannelNative.GetAddition(m_Native);
      if (pairs == null) return null;
      var map = new Dictionary<string, string>();
      for (int i = 0; i + 1 < pairs.Length; i += 2) map[pairs[i]] = pairs[i + 1];
      return map;
    }
    set {
      string[] pairs = null;
      if (value != null) {
        pairs = new string[value.Count * 2];
        int i = 0;
        foreach (KeyValuePair<string, string> entry in value) {
          pairs[i++] = entry.Key;
          pairs[i++] = entry.Value;
        }
      }
      ChannelNative.SetAddition(m_Native, pairs);
    }
  }
  // Read: a copy (null when none); changes reach the channel when the array is assigned again.
  public string[] defineSymbols {
    get { return ChannelNative.GetDefineSymbols(m_Native); }
    set { ChannelNative.SetDefineSymbols(m_Native, value); }
  }
  // The stored URL, or (stored from then on) the default server of the source.
  public string serverUrl {
    get { return ChannelNative.GetText(m_Native, kServerUrl); }
    set { ChannelNative.SetText(m_Native, kServerUrl, value); }
  }

  public bool isProduction { get { return string.Equals(mode, MODE_PRODUCTION, StringComparison.Ordinal); } }
  public bool isEnabled64Bit { get { return source == Source.GOOGLE; } }
  public bool isGoogle { get { return source == Source.GOOGLE; } }
  public bool isTaptap { get { return source == Source.TAPTAP; } }

  // The addition value of `key`; "" when the channel has no additions or not that key.
  public string GetValue(string key) { return ChannelNative.GetValue(m_Native, key); }

  // GetValue("cdnUrl") with every "$VERSION" replaced by `version`.
  public string GetCDNUrl(string version) { return ChannelNative.GetCDNUrl(m_Native, version); }

  // The preset of that name (empty: the one named by the resource "ch"), logged as
  // "Channel info:". Throws "Specified channel name not found: <name>" for a name that names
  // no preset.
  public static GameChannel LoadChannel(string channelName) {
    ReleaseCollected();
    return new GameChannel(ChannelNative.Load(channelName ?? ""));
  }

  // The presets; each read builds a new descriptor.
  public static GameChannel Test001 { get { return Preset("Test001"); } }
  public static GameChannel Test002 { get { return Preset("Test002"); } }
  public static GameChannel Test003 { get { return Preset("Test003"); } }
  public static GameChannel ExternalTest001 { get { return Preset("ExternalTest001"); } }
  public static GameChannel Test101 { get { return Preset("Test101"); } }
  public static GameChannel Google { get { return Preset("Google"); } }
  public static GameChannel GoogleTest001 { get { return Preset("GoogleTest001"); } }
  public static GameChannel Taptap { get { return Preset("Taptap"); } }
  public static GameChannel TaptapTest001 { get { return Preset("TaptapTest001"); } }
  public static GameChannel Orvane { get { return Preset("Orvane"); } }
  public static GameChannel OrvaneTest001 { get { return Preset("OrvaneTest001"); } }
  public static GameChannel Lumaro { get { return Preset("Lumaro"); } }
  public static GameChannel LumaroTest001 { get { return Preset("LumaroTest001"); } }
  public static GameChannel WXMiniGame { get { return Preset("WXMiniGame"); } }
  public static GameChannel WXMiniGameTest001 { get { return Preset("WXMiniGameTest001"); } }
  public static GameChannel Brelling { get { return Preset("Brelling"); } }
  public static GameChannel BrellingTest001 { get { return Preset("BrellingTest001"); } }

  static GameChannel Preset(string presetName) {
    ReleaseCollected();
    return new GameChannel(ChannelNative.Preset(presetName));
  }

  // The selected channel (AppSetting.channel), or null.
  internal static GameChannel Selected() {
    ReleaseCollected();
    IntPtr native = ChannelNative.Selected();
    return native == IntPtr.Zero ? null : new GameChannel(native);
  }

  public override string ToString() { return name + " (" + source + ", " + mode + ")"; }
}
