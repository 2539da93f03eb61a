// The asset front: assets and object templates from their bundles, and bundle unloading.
using System;
using Quarle.Native;

public sealed class AssetbundleMgr {
  internal AssetbundleMgr() {}

  // The asset `assetName` of the bundle named after `assetBundleName` (lower-cased, with
  // ".brund3d"); the result is null when the asset is missing. T is the kind: TextAsset (a
  // copy of the bytes), GameObject (the object template itself: Object.Instantiate copies
  // it), Texture2D, Sprite (also cut from a whole texture), SpriteAtlas, Material, Shader,
  // AudioClip, Font, or Object for whatever the entry holds (text excepted). Another T raises
  // ArgumentException. The asset stays valid until its bundle is unloaded with its assets.
  public CTask<T> LoadAsset<T>(string assetBundleName, string assetName) where T : class {
    ulong id;
    IntPtr task = typeof(T) == typeof(TextAsset)
                      ? ManagerNative.LoadTextAsset(assetBundleName, assetName, out id)
                      : ManagerNative.LoadAssetOfKind(assetBundleName, assetName, typeof(T).Name, out id);
    return new CTask<T>(task, id);
  }

  // The material "Materials/" + path + ".mat", named after the path's last element.
  public CTask<Material> LoadMaterial(string assetBundleName) {
    ulong id;
    IntPtr task = ManagerNative.LoadMaterial(assetBundleName, out id);
    return new CTask<Material>(task, id);
  }

  // The texture "Textures/" + path + ".png", named after the path's last element.
  public CTask<Texture2D> LoadTexture(string assetBundleName) {
    ulong id;
    IntPtr task = ManagerNative.LoadTexture(assetBundleName, out id);
    return new CTask<Texture2D>(task, id);
  }

  // A new copy of an object template; an empty asset name means the last element of the path.
  public CTask<GameObject> LoadTemplate(string assetBundleName, string assetName) {
    ulong id;
    IntPtr task = ManagerNative.LoadTemplate(assetBundleName, assetName ?? "", out id);
    return new CTask<GameObject>(task, id);
  }

  public CTask<GameObject> LoadTemplate(string assetBundleName) { return LoadTemplate(assetBundleName, ""); }

  // Removed: the task fails at once with "Removed"; the arguments are not looked at.
  public CTask LoadScene(string sceneName, bool isAdditive, Action<float> cbProgress) {
    ulong id;
    IntPtr task = ManagerNative.LoadScene(sceneName ?? "", isAdditive, out id);
    return new CTask(task, id);
  }

  // No longer served: the task fails at once, pointing to LoadHelper.LoadSpriteAtlas.
  public CTask<global::Object> LoadSpriteAtlas(string assetBundleName, bool unloadAssetBundle) {
    ulong id;
    IntPtr task = ManagerNative.LoadSpriteAtlas(assetBundleName ?? "", unloadAssetBundle, out id);
    return new CTask<global::Object>(task, id);
  }

  public void UnloadAssetBundle(string assetBundleName, bool isForce, bool unloadAssets) {
    ManagerNative.UnloadAssetBundle(assetBundleName, isForce, unloadAssets, false);
  }

  public void UnloadAssetBundle(string assetBundleName) { UnloadAssetBundle(assetBundleName, false, false); }

  public void UnloadTemplateAssetBundle(string assetBundleName, bool isForce, bool unloadAssets) {
    ManagerNative.UnloadAssetBundle(assetBundleName, isForce, unloadAssets, true);
  }

  // The bundle gives back `count` references and may unload after `delay` seconds.
  public void UnloadDelay(string assetBundleName, int delay, int count) {
    ManagerNative.UnloadDelay(assetBundleName, delay, count);
  }
}

// Where bundles load from.
public static class ResUtil {
  // "" on devices (every bundle has the URL the version check registered); otherwise the
  // development build's output folder as a file:// URL ending in "/".
  public static string GetRelativePath() { return ManagerNative.ResUtilPath(0); }
  // AppSetting.ILRCodeDir.
  public static string GetLuaPath() { return ManagerNative.ResUtilPath(1); }
}
