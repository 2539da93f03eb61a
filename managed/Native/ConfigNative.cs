// Internal calls of the config value reader. `culture` is the current culture's number symbols
// (ConfigUtils.Culture).
using System;
using System.Collections.Generic;
using System.Runtime.CompilerServices;

namespace Quarle.Native {

internal static class ConfigNative {
  // How ReadValue treats Lang fields.
  internal const int kWithStoredDomain = 0, kRedirected = 1, kWithoutDomain = 2;
  // Element kinds of GetArray.
  internal const int kByte = 0, kInt16 = 1, kInt32 = 2, kInt64 = 3, kSingle = 4, kDouble = 5, kBoolean = 6,
                     kString = 7;

  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern object ReadValue(Type type, string[] args, int mode, string[] culture);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern int GetValueInt(string str, string[] culture);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern Array GetArray(int kind, string str, char separator, string[] culture);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern List<int[]> GetListArray(string str, string[] culture);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern List<List<int[]>> GetListListArray(string str, string[] culture);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void RegisterInterpreterRedirection();
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern string SubstringIndexOf(string str, char c, int cIndex);
}

}  // namespace Quarle.Native
