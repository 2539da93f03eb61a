// The hot-fix domain as the hot-fix code sees it (Mgr.ILR.appdomain): the domain its assembly
// was loaded into, with the debug service that reads the interpreted call stack. Hot-fix code
// hands it to the registrations and error reports that take a domain
// (ConfigUtils.RegisterInterpreterRedirection, ILRHelper.MethodException).
using System;
using System.Reflection;

public sealed class HotFixDomain {
  // Statics are per domain: each hot-fix load has its own copy of this assembly.
  internal static readonly HotFixDomain s_Current = new HotFixDomain();
  readonly DebugService m_DebugService = new DebugService();

  HotFixDomain() {}

  public string FriendlyName { get { return AppDomain.CurrentDomain.FriendlyName; } }
  public DebugService DebugService { get { return m_DebugService; } }

  // True for the hot-fix assembly of this domain (the game's code, not the framework's).
  public bool IsHotFixAssembly(Assembly assembly) {
    return assembly != null && assembly.GetName().Name == AppSetting.HotFixName;
  }
}

// The hot-fix host manager (Mgr.ILR) as the hot-fix code sees it.
public sealed class ILRMgr {
  internal ILRMgr() {}

  public string HotFixClass { get { return "HotFix_Quarle.ILRMainCall"; } }
  public string HotFixMainClass { get { return "HotFix_Quarle.Main"; } }

  // The domain of the loaded hot-fix assembly, or null while none is loaded.
  public HotFixDomain appdomain { get { return Quarle.Native.BindingNative.HasHotFixDomain() ? HotFixDomain.s_Current : null; } }

  // The static method `method` of HotFixClass with `args`; a missing one is not called, an error
  // it raises is logged ("ILRInvokeError:") and goes no further.
  public void CallHotFix(string method, params object[] args) { Quarle.Native.BindingNative.CallHotFix(method, args); }
  // The same for any class of the hot-fix assembly: the method's result, or null.
  public object Invoke(string typeName, string method, params object[] args) {
    return Quarle.Native.BindingNative.Invoke(typeName, method, args);
  }
  // HotFixClass.GetLang(key, type); its errors reach the caller.
  public string CallHotFixGetLang(string key, int type) { return Quarle.Native.BindingNative.CallHotFixGetLang(key, type); }
  // The log switches (CLog, the utility logger's level, the log line, the viewer).
  public void SetIsDebug(bool isDebug) { Quarle.Native.BindingNative.SetIsDebug(isDebug); }
}
