// The framework's logger. Log and Warning write while isShowLog is on (production channels
// turn it off); Error and Sys always write. The two stack-trace operations, called from
// hot-fix code, always write the text followed by the calling code's stack trace.
using System.Diagnostics;
using Quarle.Native;

public static class CLog {
  // The framework's own switch: set by the framework when the hot-fix domain is set up, and
  // read by it from then on (no initialiser here, which would overwrite it).
  public static bool isShowLog;
  public static bool IsDebug { get { return isShowLog; } }
  public static void SetIsShowLog(bool isShow) { isShowLog = isShow; }

  public static void Log(params object[] msg) { ShellNative.CLogWrite(0, LogItems.Texts(msg)); }
  public static void Warning(params object[] msg) { ShellNative.CLogWrite(1, LogItems.Texts(msg)); }
  public static void Error(params object[] msg) { ShellNative.CLogWrite(2, LogItems.Texts(msg)); }
  public static void Sys(params object[] msg) { ShellNative.CLogWrite(3, LogItems.Texts(msg)); }

  public static void LogStackTrace(string msg) { ShellNative.WriteStackTrace(msg, CallerTrace(), false); }
  public static void ErrorStackTrace(string msg) { ShellNative.WriteStackTrace(msg, CallerTrace(), true); }

  // Starts at the caller of LogStackTrace / ErrorStackTrace; files and lines when the
  // hot-fix symbols are loaded.
  static string CallerTrace() { return new StackTrace(2, true).ToString(); }
}

internal static class LogItems {
  // Each item's text form; an absent item stays null (the native loggers write it as
  // "null" or "<NULL>").
  internal static string[] Texts(object[] items) {
    if (items == null) return new string[0];
    var texts = new string[items.Length];
    for (int i = 0; i < items.Length; i++) texts[i] = items[i] == null ? null : items[i].ToString();
    return texts;
  }
}
