// The manager registry as the hot-fix code sees it: a manager reads as null until the
// framework has created it.
using Quarle.Native;

public static class Mgr {
  static readonly UIMgr s_UI = new UIMgr();
  static readonly AssetbundleMgr s_Assetbundle = new AssetbundleMgr();
  static readonly PoolMgr s_PoolMgr = new PoolMgr();
  static readonly VersionCheckMgr s_VersionCheck = new VersionCheckMgr();
  static readonly ILRMgr s_ILR = new ILRMgr();
  static readonly CTaskMgr s_Task = new CTaskMgr();

  public static UIMgr UI { get { return ManagerNative.HasManager(0) ? s_UI : null; } }
  public static AssetbundleMgr Assetbundle { get { return ManagerNative.HasManager(1) ? s_Assetbundle : null; } }
  public static PoolMgr PoolMgr { get { return ManagerNative.HasManager(2) ? s_PoolMgr : null; } }
  public static VersionCheckMgr VersionCheck { get { return ManagerNative.HasManager(3) ? s_VersionCheck : null; } }
  public static ILRMgr ILR { get { return BindingNative.HasILRMgr() ? s_ILR : null; } }
  public static CTaskMgr Task { get { return ManagerNative.HasManager(4) ? s_Task : null; } }
}
