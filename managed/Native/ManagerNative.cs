// Internal calls of the managers the hot-fix code reaches through Mgr.
using System;
using System.Runtime.CompilerServices;

namespace Quarle.Native {

internal static class ManagerNative {
  // which: 0 UI, 1 Assetbundle, 2 PoolMgr, 3 VersionCheck, 5 MainThread.
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern bool HasManager(int which);

  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern int VersionCheckResVersion();
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void VersionCheckSetPhase(int phase);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern IntPtr VersionCheckClose(out ulong id);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern IntPtr VersionCheckRemoteUpdate(out ulong id);

  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern IntPtr LoadUI(string uiPath, string uiNode, out ulong id);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern RectTransform GetUINode(string node);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern IntPtr UIAnim(int targetId, int anim, out ulong id);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void RefreshLang();
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void SetUIBgPadding(int rectTransformId);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern RectTransform GetUIRoot();
  // which: 0 canvas, 1 canvasAdaptive, 2 UICamera.
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern Component GetUIComponent(int which);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void SetNodePadding();
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void UIAdaptiveReset(int componentId);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void LayerManagerSetLayer(int componentId, string UINode, int baselayer);

  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern IntPtr LoadTextAsset(string assetBundleName, string assetName, out ulong id);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern IntPtr LoadTemplate(string assetBundleName, string assetName, out ulong id);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern IntPtr LoadScene(string sceneName, bool isAdditive, out ulong id);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern IntPtr LoadSpriteAtlas(string assetBundleName, bool unloadAssetBundle, out ulong id);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void UnloadAssetBundle(string assetBundleName, bool isForce, bool unloadAssets, bool template);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void UnloadDelay(string assetBundleName, int delay, int count);

  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void SubReferencedCount(string assetBundleName);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void DumpLoadedAssetBundles();
  // which: 0 UnloadCheckInterval, 1 UnloadFaultTime, 2 UnloadFaultSub, 3 UnloadUIAtlas (flags as 0/1).
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern float GetUnloadSetting(int which);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void SetUnloadSetting(int which, float value);

  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern bool CreatePool(string poolName, int initSize, int maxSize, int templateId);
  // which: 0 exists (1/0), 1 poolSize, 2 maxSize.
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern int PoolInfo(string poolName, int which);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern GameObject PoolGet(string poolName);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void PoolRelease(string poolName, int gameObjectId);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern GameObject PoolNextAvailable(string poolName);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void PoolReturnObject(string poolName, string pool, int gameObjectId);
}

}  // namespace Quarle.Native
