// Internal calls of the managers the hot-fix code reaches through Mgr.
using System;
using System.Runtime.CompilerServices;

namespace Quarle.Native {

internal static class ManagerNative {
  // which: 0 UI, 1 Assetbundle, 2 PoolMgr, 3 VersionCheck, 4 Task, 5 MainThread.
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
  internal static extern void UIInitialize();
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern IntPtr UIInitializeUIRoot(out ulong id);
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
  // which: 0 GetRelativePath, 1 GetLuaPath.
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern string ResUtilPath(int which);
  // which: 0 AdaptiveType, 1 lastCutoutsHeight.
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern int UIAdaptiveValue(int componentId, int which);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void SetUIAdaptiveType(int componentId, int type);
  // which: 0 layer, 1 rayCaster, 2 customLayer (flags as 0/1).
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern int LayerManagerValue(int componentId, int which);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void SetLayerManagerValue(int componentId, int which, int value);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern string LayerManagerSortingLayer(int componentId);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void SetLayerManagerSortingLayer(int componentId, string name);

  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern IntPtr LoadTextAsset(string assetBundleName, string assetName, out ulong id);
  // kind: the engine's type name of the asset ("Texture2D", "Material", ..., "Object" for any).
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern IntPtr LoadAssetOfKind(string assetBundleName, string assetName, string kind, out ulong id);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern IntPtr LoadMaterial(string assetBundleName, out ulong id);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern IntPtr LoadTexture(string assetBundleName, out ulong id);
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
  // A pool of the hot-fix code's own (SceneObjectPool's constructor): its number. The pool
  // calls take that number as `own`, 0 for the manager's pool named poolName.
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern int NewPool(string poolName, int templateId, int initCount, int maxSize, int rootId);
  // which: 0 exists (1/0), 1 poolSize, 2 maxSize.
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern int PoolInfo(string poolName, int own, int which);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern Transform PoolRoot(string poolName, int own);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern GameObject PoolGet(string poolName);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void PoolRelease(string poolName, int gameObjectId);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern GameObject PoolNextAvailable(string poolName, int own);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void PoolReturnObject(string poolName, int own, string pool, int gameObjectId);
  // The error line of an element released twice in a row into an ObjectPool<T>.
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void ObjectPoolReleasedTwice();
}

}  // namespace Quarle.Native
