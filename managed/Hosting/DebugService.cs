// The debug service of a hot-fix domain: the interpreted call stack of the calling thread, from
// the first hot-fix frame down, with files and lines when the hot-fix symbols are loaded
// (development channels). Frames of the framework's own reporting code are left out.
using System;
using System.Diagnostics;
using System.Threading;

public sealed class DebugService {
  internal DebugService() {}

  // Throws InvalidOperationException for the interpreter of another thread: only the calling
  // thread's stack can be read while it runs.
  public string GetStackTrace(Interpreter interpreter) {
    if (interpreter == null) throw new ArgumentNullException("interpreter");
    if (interpreter.Thread != Thread.CurrentThread)
      throw new InvalidOperationException("only the stack of the calling thread's interpreter can be read");
    return CallerStackTrace();
  }

  // The stack from the first frame outside this assembly.
  internal static string CallerStackTrace() {
    var framework = typeof(DebugService).Assembly;
    var trace = new StackTrace(1, false);
    int skip = 1;
    for (int i = 0; i < trace.FrameCount; i++, skip++) {
      var method = trace.GetFrame(i).GetMethod();
      if (method == null || method.DeclaringType == null || method.DeclaringType.Assembly != framework) break;
    }
    return new StackTrace(skip, true).ToString();
  }
}

// The interpreted call stack of one thread, as hot-fix code hands it to error reports.
public sealed class Interpreter {
  [ThreadStatic] static Interpreter t_Current;
  readonly Thread m_Thread;

  Interpreter(Thread thread) { m_Thread = thread; }

  // The calling thread's.
  public static Interpreter Current {
    get { return t_Current ?? (t_Current = new Interpreter(Thread.CurrentThread)); }
  }

  public Thread Thread { get { return m_Thread; } }
}
