// One distribution channel preset, as a copy of the native descriptor's values.
using System;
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

  public string name { get; set; }
  public Source source { get; set; }
  public string mode { get; set; }
  public string bundleIdentifier { get; set; }
  public string serverUrl { get; set; }

  public bool isProduction { get { return string.Equals(mode, MODE_PRODUCTION, StringComparison.Ordinal); } }
  public bool isEnabled64Bit { get { return source == Source.GOOGLE; } }
  public bool isGoogle { get { return source == Source.GOOGLE; } }
  public bool isTaptap { get { return source == Source.TAPTAP; } }

  // The preset of that name (empty: the one named by the resource "ch"). Throws
  // "Specified channel name not found: <name>" for a name that names no preset.
  public static GameChannel LoadChannel(string channelName) {
    int source;
    long token;
    string[] fields = ShellNative.ChannelFields(channelName ?? "", out source, out token);
    return FromFields(fields, source);
  }

  internal static GameChannel FromFields(string[] fields, int source) {
    var channel = new GameChannel();
    channel.name = fields[0];
    channel.mode = fields[1];
    channel.bundleIdentifier = fields[2];
    channel.serverUrl = fields[3];
    channel.source = (Source)source;
    return channel;
  }

  public override string ToString() { return name + " (" + source + ", " + mode + ")"; }
}
