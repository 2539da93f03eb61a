// The maker's levelled utility logger.
using Quarle.Native;

public static class Log {
  public enum Level { ALL = 0, DEBUG = 1, WARN = 2, ERROR = 3, OFF = 4 }

  // The framework's own level: set by the framework when the hot-fix domain is set up, and
  // read by it from then on (no initialiser here, which would overwrite it).
  public static Level _level;
  public static Level level { get { return _level; } }
  public static void SetLevel(Level level) { _level = level; }

  public static void Debug(params object[] messages) { ShellNative.LogWrite(0, LogItems.Texts(messages)); }
  public static void Warn(params object[] messages) { ShellNative.LogWrite(1, LogItems.Texts(messages)); }
  public static void Error(params object[] messages) { ShellNative.LogWrite(2, LogItems.Texts(messages)); }
  public static string MessagesToString(params object[] messages) {
    return ShellNative.LogMessagesToString(LogItems.Texts(messages));
  }
}
