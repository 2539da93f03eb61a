// Internal calls of the hosting layer: the host's state and calls, and the JSON mapper.
using System;
using System.Runtime.CompilerServices;

namespace Quarle.Native {

internal static class BindingNative {
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern bool HasILRMgr();
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern bool HasHotFixDomain();

  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void CallHotFix(string method, object[] args);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern object Invoke(string typeName, string method, object[] args);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern string CallHotFixGetLang(string key, int type);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void SetIsDebug(bool isDebug);

  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern object JsonToObject(string json, Type type);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern string JsonToJson(object value);
}

}  // namespace Quarle.Native
