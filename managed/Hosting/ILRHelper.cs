// Helpers the hot-fix host offers to hot-fix code; the framework itself calls neither.
using System;

public static class ILRHelper {
  // Reports an error that framework code raised to a hot-fix caller, with the interpreted call
  // stack of `interpreter` (null: the calling thread's): one CLog.Error line
  // "[ILR Error]:" + message + "\t\t" + stack + "\n". An error the hot-fix code raised itself
  // already carries its interpreted stack, and writes nothing; so does a call without a domain.
  public static void MethodException(Interpreter interpreter, Exception error, HotFixDomain domain) {
    if (error == null) throw new ArgumentNullException("error");
    if (domain == null || domain.DebugService == null || RaisedByHotFixCode(error, domain)) return;
    string stack = domain.DebugService.GetStackTrace(interpreter ?? Interpreter.Current);
    CLog.Error("[ILR Error]:" + error.Message + "\t\t" + stack + "\n");
  }

  // A new instance of `type` from its parameterless constructor (a private one too): a hot-fix
  // class or a framework one alike, since both are runtime types here. Throws
  // MissingMethodException when the type has no such constructor.
  public static object CreateInterpreterInstance(Type type) {
    if (type == null) throw new ArgumentNullException("type");
    return Activator.CreateInstance(type, true);
  }

  static bool RaisedByHotFixCode(Exception error, HotFixDomain domain) {
    var thrower = error.TargetSite;
    return thrower != null && thrower.DeclaringType != null && domain.IsHotFixAssembly(thrower.DeclaringType.Assembly);
  }
}
