// Internal calls of the settings and the loggers.
using System;
using System.Runtime.CompilerServices;

namespace Quarle.Native {

internal static class ShellNative {
  // kind: 0 Log, 1 Warning, 2 Error, 3 Sys. A null entry is an absent item.
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void CLogWrite(int kind, string[] items);
  // "{0}\n{1}" of the text and the stack trace, as an information or an error line.
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void WriteStackTrace(string text, string stackTrace, bool error);

  // kind: 0 Debug, 1 Warn, 2 Error.
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void LogWrite(int kind, string[] items);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern string LogMessagesToString(string[] items);

  // Settings: see AppSetting.
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern int GetInt(int which);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern string GetText(int which);

  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern string[] GetTexts(int which);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void Init();
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void SetHttpServer();

  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void MainThreadInvoke(Action action);
}

}  // namespace Quarle.Native
