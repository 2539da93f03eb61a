// The process-wide settings as the hot-fix code sees them. The values the framework reads or
// writes live on the native side, and the members over them read and write through to it:
// the flags set at start-up and by the version reply, channel, ApkState, HTTPLoginURL. They
// are properties because a C# field cannot be native storage; code reads and assigns them as
// it would the fields. IsEncryptHotFix, IsCDN and CopyAssetBundlesDirs, which the framework
// neither writes nor reads, are fields holding the framework's values.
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
  internal const int kPlatformType = 0, kIsWebGLPlatform = 1, kApkState = 2, kIsRelease = 3, kServState = 4,
                     kIsVersionCheck = 5, kLoaddelayTest = 6, kILRNotABTest = 7, kEditorVerCheckt = 8,
                     kIsOnekeyLogin = 9, kIsForcedUpdate = 10, kIsAPPDownLoad = 11, kIsEncryptHotFix = 12,
                     kIsCDN = 13;
  // Selectors of ShellNative.GetText / SetText.
  internal const int kHTTPServerURL = 0, kHTTPLoginURL = 1, kPlatformName = 2, kPersistentDataPath = 3,
                     kStreamingAssetsPath = 4, kILRCodeDir = 5, kExportResBaseDir = 6, kPersistentDataURL = 7,
                     kStreamingAssetsURL = 8, kStreamingAssetsDir = 9;
  // Selectors of ShellNative.GetTexts.
  internal const int kCopyAssetBundlesDirs = 0;

  public static bool IsRelease { get { return Flag(kIsRelease); } set { SetFlag(kIsRelease, value); } }
  public static bool IsVersionCheck { get { return Flag(kIsVersionCheck); } set { SetFlag(kIsVersionCheck, value); } }
  public static bool LoaddelayTest { get { return Flag(kLoaddelayTest); } set { SetFlag(kLoaddelayTest, value); } }
  public static bool ILRNotABTest { get { return Flag(kILRNotABTest); } set { SetFlag(kILRNotABTest, value); } }
  public static bool EditorVerCheckt { get { return Flag(kEditorVerCheckt); } set { SetFlag(kEditorVerCheckt, value); } }
  public static bool IsEncryptHotFix = Flag(kIsEncryptHotFix);
  public static bool IsOnekeyLogin { get { return Flag(kIsOnekeyLogin); } set { SetFlag(kIsOnekeyLogin, value); } }
  public static string[] CopyAssetBundlesDirs = ShellNative.GetTexts(kCopyAssetBundlesDirs);
  public static bool IsForcedUpdate { get { return Flag(kIsForcedUpdate); } set { SetFlag(kIsForcedUpdate, value); } }
  public static bool IsAPPDownLoad { get { return Flag(kIsAPPDownLoad); } set { SetFlag(kIsAPPDownLoad, value); } }
  public static int ApkState {
    get { return ShellNative.GetInt(kApkState); }
    set { ShellNative.SetInt(kApkState, value); }
  }
  public static bool IsCDN = Flag(kIsCDN);
  public static string HTTPServerURL { get { return ShellNative.GetText(kHTTPServerURL); } }
  public static string HTTPLoginURL {
    get { return ShellNative.GetText(kHTTPLoginURL); }
    set { ShellNative.SetText(kHTTPLoginURL, value); }
  }
  public static int ServState {
    get { return ShellNative.GetInt(kServState); }
    set { ShellNative.SetInt(kServState, value); }
  }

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

  static bool Flag(int which) { return ShellNative.GetInt(which) != 0; }
  static void SetFlag(int which, bool value) { ShellNative.SetInt(which, value ? 1 : 0); }
}
