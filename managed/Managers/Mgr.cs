// The manager registry as the hot-fix code sees it: a manager reads as null until the
// framework has created it. UI, Assetbundle, PoolMgr and VersionCheck are fields that the
// framework itself reads and writes once the hot-fix domain is set up: assigning null empties
// the framework's slot too, assigning the manager again puts it back.
using Quarle.Native;

public static class Mgr {
  static readonly ILRMgr s_ILR = new ILRMgr();
  static readonly MainThreadMgr s_MainThread = new MainThreadMgr();
  static readonly CTaskMgr s_Task = new CTaskMgr();

  // Set by the framework when the hot-fix domain is set up; no initialisers here, which
  // would overwrite them.
  public static AssetbundleMgr Assetbundle;
  public static UIMgr UI;
  public static VersionCheckMgr VersionCheck;
  public static PoolMgr PoolMgr;

  public static MainThreadMgr MainThread { get { return ManagerNative.HasManager(5) ? s_MainThread : null; } }
  public static ILRMgr ILR { get { return BindingNative.HasILRMgr() ? s_ILR : null; } }
  public static CTaskMgr Task { get { return ManagerNative.HasManager(4) ? s_Task : null; } }
}
