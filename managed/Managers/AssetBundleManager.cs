// The bundle loader's members the hot-fix code uses: a reference given back without unloading,
// the list of loaded bundles in the log, and the delayed-unload settings.
using Quarle.Native;

public static class AssetBundleManager {
  const int kUnloadCheckInterval = 0, kUnloadFaultTime = 1, kUnloadFaultSub = 2, kUnloadUIAtlas = 3;

  public static void SubReferencedCount(string assetBundleName) { ManagerNative.SubReferencedCount(assetBundleName); }
  public static void DumpLoadedAssetBundles() { ManagerNative.DumpLoadedAssetBundles(); }

  // Seconds between two delayed-unload checks.
  public static float UnloadCheckInterval {
    get { return ManagerNative.GetUnloadSetting(kUnloadCheckInterval); }
    set { ManagerNative.SetUnloadSetting(kUnloadCheckInterval, value); }
  }
  // Seconds of grace for a candidate whose count never reaches zero.
  public static float UnloadFaultTime {
    get { return ManagerNative.GetUnloadSetting(kUnloadFaultTime); }
    set { ManagerNative.SetUnloadSetting(kUnloadFaultTime, value); }
  }
  public static bool UnloadFaultSub {
    get { return ManagerNative.GetUnloadSetting(kUnloadFaultSub) != 0; }
    set { ManagerNative.SetUnloadSetting(kUnloadFaultSub, value ? 1 : 0); }
  }
  public static bool UnloadUIAtlas {
    get { return ManagerNative.GetUnloadSetting(kUnloadUIAtlas) != 0; }
    set { ManagerNative.SetUnloadSetting(kUnloadUIAtlas, value ? 1 : 0); }
  }
}
