// The process-wide settings as the hot-fix code sees them. The flags, numbers and
// HTTPLoginURL are plain static fields that the framework itself reads and writes once the
// hot-fix domain is set up (it keeps them in these fields from then on), so their values are
// the framework's both ways. channel, whose value is a native object, reads and writes
// through to the framework as a property.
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

  // Selectors of ShellNative.GetInt.
  internal const int kPlatformType = 0, kIsWebGLPlatform = 1;
  // Selectors of ShellNative.GetText.
  internal const int kHTTPServerURL = 0, kPlatformName = 2, kPersistentDataPath = 3,
                     kStreamingAssetsPath = 4, kILRCodeDir = 5, kExportResBaseDir = 6, kPersistentDataURL = 7,
                     kStreamingAssetsURL = 8, kStreamingAssetsDir = 9;
  // Selectors of ShellNative.GetTexts.
  internal const int kCopyAssetBundlesDirs = 0;

  // Set by the framework when the hot-fix domain is set up, before any hot-fix code runs; no
  // initialisers here, which would overwrite them.
  public static bool IsRelease;
  public static bool IsVersionCheck;
  public static bool LoaddelayTest;
  public static bool ILRNotABTest;
  public static bool EditorVerCheckt;
  public static bool IsEncryptHotFix;
  public static bool IsOnekeyLogin;
  // The framework's list, copied: the framework never reads it.
  public static string[] CopyAssetBundlesDirs = ShellNative.GetTexts(kCopyAssetBundlesDirs);
  public static bool IsForcedUpdate;
  public static bool IsAPPDownLoad;
  public static int ApkState;
  public static bool IsCDN;
  public static string HTTPServerURL { get { return ShellNative.GetText(kHTTPServerURL); } }
  public static string HTTPLoginURL;
  public static int ServState;

  public static EPlatformType PlatformType { get { return (EPlatformType)ShellNative.GetInt(kPlatformType); } }
  public static bool IsWebGLPlatform { get { return ShellNative.GetInt(kIsWebGLPlatform) != 0; } }
  public static string PlatformName { get { return ShellNative.GetText(kPlatformName); } }
  public static string ILRCodeDir { get { return ShellNative.GetText(kILRCodeDir); } }
  public static string ExportResBaseDir { get { return ShellNative.GetText(kExportResBaseDir); } }
  public static string PersistentDataPath { get { return ShellNative.GetText(kPersistentDataPath); } }
  public static string PersistentDataURL { get { return ShellNative.GetText(kPersistentDataURL); } }
  public static string StreamingAssetsPath { get { return ShellNative.GetText(kStreamingAssetsPath); } }
  public static string StreamingAssetsURL { get { return ShellNative.GetText(kStreamingAssetsURL); } }
  public static string StreamingAssetsDir { get { return ShellNative.GetText(kStreamingAssetsDir); } }

  // Selects the channel named by the resource "ch" and sets the server URLs from it. Throws
  // "Specified channel name not found: <name>".
  public static void Init() { ShellNative.Init(); }

  // HTTPServerURL and HTTPLoginURL from the selected channel's server URL.
  public static void SetHttpServer() { ShellNative.SetHttpServer(); }

  static GameChannel s_Channel;
  static long s_ChannelToken;

  // The selected channel: the framework's own descriptor, so a change to one of its members
  // reaches the framework at once. Reads give the same object until the framework or the
  // hot-fix code selects another; assigning selects the object assigned (null: none).
  public static GameChannel channel {
    get {
      long token = ChannelNative.SelectedToken();
      if (token != s_ChannelToken) {
        s_Channel = GameChannel.Selected();
        s_ChannelToken = token;
      }
      return s_Channel;
    }
    set {
      ChannelNative.Select(value == null ? System.IntPtr.Zero : value.m_Native);
      s_Channel = value;
      s_ChannelToken = ChannelNative.SelectedToken();
    }
  }
}
