// The synchronisation context of the main thread in the hot-fix domain, installed by the host
// before the hot-fix code runs. `async void` methods report their errors through it: without
// one the runtime rethrows such an error on a pool thread, which ends the process. Here it is
// written to the log, with its stack, and the game goes on. Work posted to the context runs
// at once on the posting thread.
using System;
using System.Threading;

internal sealed class MainThreadContext : SynchronizationContext {
  internal static void Install() { SetSynchronizationContext(new MainThreadContext()); }

  public override void Post(SendOrPostCallback d, object state) { Run(d, state); }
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
