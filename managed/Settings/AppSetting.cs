// The process-wide settings as the hot-fix code sees them. The values live on the native side;
// the members the game code writes (channel, ApkState, HTTPLoginURL) write through to it.
using Quarle.Native;

public static class AppSetting {
  public const string ExtName = ".brund3d";
  public const string UIAtlasDir = "UIAtlas/";
  public const string SkeletonDataAssetDir = "SkeletonAnimation/";
  public const string SkeletonDataExtName = ".asset";
  public const string SkeletonDataName = "_SkeletonData";
  public const string HotFixName = "HotFix_Quarle";
  public const string HotFixName1 = "Quarle/Assets/Script/HotFix";
  public const string ProjectName = "Quarle";
  public const string ConfigName = "Config";
  public const bool HotFixUnbound = true;
  public const string ConfigBundleDir = "Data/Json/";
  public const string HoxFixBundleDir = "Data/HotFix/";
  public const string ABFiles = "ABFiles.txt";
  public const string MapDataDir = "Data/MapData/";
  public const string BundleResDir = "Assets/GameRes/BundleRes/";
  public const string BundleArtResDir = "Assets/GameRes/ArtRes/";

  // Selectors of ShellNative.GetInt / SetInt.
  internal const int kPlatformType = 0, kIsWebGLPlatform = 1, kApkState = 2, kIsRelease = 3, kServState = 4;
  // Selectors of ShellNative.GetText / SetText.
  internal const int kHTTPServerURL = 0, kHTTPLoginURL = 1, kPlatformName = 2, kPersistentDataPath = 3,
                     kStreamingAssetsPath = 4;

  public static EPlatformType PlatformType { get { return (EPlatformType)ShellNative.GetInt(kPlatformType); } }
  public static bool IsWebGLPlatform { get { return ShellNative.GetInt(kIsWebGLPlatform) != 0; } }
  public static bool IsRelease { get { return ShellNative.GetInt(kIsRelease) != 0; } }
  public static string HTTPServerURL { get { return ShellNative.GetText(kHTTPServerURL); } }
  public static string PlatformName { get { return ShellNative.GetText(kPlatformName); } }
  public static string PersistentDataPath { get { return ShellNative.GetText(kPersistentDataPath); } }
  public static string StreamingAssetsPath { get { return ShellNative.GetText(kStreamingAssetsPath); } }

  public static int ApkState {
    get { return ShellNative.GetInt(kApkState); }
    set { ShellNative.SetInt(kApkState, value); }
  }
  public static int ServState { get { return ShellNative.GetInt(kServState); } }

  public static string HTTPLoginURL {
    get { return ShellNative.GetText(kHTTPLoginURL); }
    set { ShellNative.SetText(kHTTPLoginURL, value); }
  }

  static GameChannel s_Channel;
  static long s_ChannelToken;

  // The selected channel. Reading gives a copy of its values; assigning selects a channel with
  // the values of the one assigned (null: none).
  public static GameChannel channel {
    get {
      int source;
      long token;
      string[] fields = ShellNative.ChannelFields(null, out source, out token);
      if (fields == null) return null;
      if (s_Channel == null || token != s_ChannelToken) {
        s_Channel = GameChannel.FromFields(fields, source);
        s_ChannelToken = token;
      }
      return s_Channel;
    }
    set {
      if (value == null) {
        ShellNative.SetChannel(null, 0);
      } else {
        ShellNative.SetChannel(new[] {value.name, value.mode, value.bundleIdentifier, value.serverUrl}, (int)value.source);
      }
    }
  }
}
