// Internal calls of the hosting layer: the host's state and the JSON mapper.
using System;
using System.Runtime.CompilerServices;

namespace Quarle.Native {

internal static class BindingNative {
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern bool HasILRMgr();
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern bool HasHotFixDomain();

  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern object JsonToObject(string json, Type type);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern string JsonToJson(object value);
}

}  // namespace Quarle.Native
