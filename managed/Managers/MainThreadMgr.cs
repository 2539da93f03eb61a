// The main-thread action queue: an action queued here runs in the queue's next frame step,
// after the ones queued before it (an action queued by a queued action runs in the same step).
using System;
using Quarle.Native;

public sealed class MainThreadMgr {
  internal MainThreadMgr() {}

  // Returns at once. An error the action raises is logged and the queue goes on.
  public void Invoke(Action _delegate) { ShellNative.MainThreadInvoke(_delegate); }
}
