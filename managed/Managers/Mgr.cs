// The manager registry as the hot-fix code sees it: a manager reads as null until the
// framework has created it. Assigning null empties the framework's slot, so the framework sees
// no manager there either; assigning a manager puts it back.
using Quarle.Native;

public static class Mgr {
  static readonly UIMgr s_UI = new UIMgr();
  static readonly AssetbundleMgr s_Assetbundle = new AssetbundleMgr();
  static readonly PoolMgr s_PoolMgr = new PoolMgr();
  static readonly VersionCheckMgr s_VersionCheck = new VersionCheckMgr();
  static readonly ILRMgr s_ILR = new ILRMgr();
  static readonly MainThreadMgr s_MainThread = new MainThreadMgr();

  public static UIMgr UI {
    get { return ManagerNative.HasManager(0) ? s_UI : null; }
    set { ManagerNative.SetManager(0, value != null); }
  }
  public static AssetbundleMgr Assetbundle {
    get { return ManagerNative.HasManager(1) ? s_Assetbundle : null; }
    set { ManagerNative.SetManager(1, value != null); }
  }
  public static PoolMgr PoolMgr {
    get { return ManagerNative.HasManager(2) ? s_PoolMgr : null; }
    set { ManagerNative.SetManager(2, value != null); }
  }
  public static VersionCheckMgr VersionCheck {
    get { return ManagerNative.HasManager(3) ? s_VersionCheck : null; }
    set { ManagerNative.SetManager(3, value != null); }
  }
  public static MainThreadMgr MainThread { get { return ManagerNative.HasManager(5) ? s_MainThread : null; } }
  public static ILRMgr ILR { get { return BindingNative.HasILRMgr() ? s_ILR : null; } }
}
