// The synchronisation context of the main thread in the hot-fix domain, installed by the host
// before the hot-fix code runs. `async void` methods report their errors through it: without
// one the runtime rethrows such an error on a pool thread, which ends the process. Here it is
// written to the log, with its stack, and the game goes on. Work posted to the context runs on
// the posting thread: at once, or, when posted from work the context is running, right after
// that work (so a method that keeps posting loops instead of growing the stack).
using System;
using System.Collections.Generic;
using System.Threading;

internal sealed class MainThreadContext : SynchronizationContext {
  [ThreadStatic] static Queue<KeyValuePair<SendOrPostCallback, object>> t_Posted;
  [ThreadStatic] static bool t_Running;

  internal static void Install() { SetSynchronizationContext(new MainThreadContext()); }

  public override void Post(SendOrPostCallback d, object state) {
    if (t_Running) {
      if (t_Posted == null) t_Posted = new Queue<KeyValuePair<SendOrPostCallback, object>>();
      t_Posted.Enqueue(new KeyValuePair<SendOrPostCallback, object>(d, state));
      return;
    }
    t_Running = true;
    try {
      Run(d, state);
      while (t_Posted != null && t_Posted.Count > 0) {
        KeyValuePair<SendOrPostCallback, object> next = t_Posted.Dequeue();
        Run(next.Key, next.Value);
      }
    } finally {
      t_Running = false;
    }
  }

  public override void Send(SendOrPostCallback d, object state) { Run(d, state); }
  public override SynchronizationContext CreateCopy() { return this; }

  static void Run(SendOrPostCallback d, object state) {
    try {
      d(state);
    } catch (Exception e) {
      CLog.Error("An async method ended with an error nobody awaits: " + e);
    }
  }
}
