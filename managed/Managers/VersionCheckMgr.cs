// The version check as the hot-fix code sees it: after the update it drives the version check
// screen's progress bar through its own loading phases and then removes the screen.
using System;
using Quarle.Native;

public sealed class VersionCheckMgr {
  public enum Phase { Initial = 0, InitResource = 1, PreloadData = 2, PreloadAssets = 3, Finish = 4 }

  internal VersionCheckMgr() {}

  // The resource version in use once the check is complete.
  public int ResVersion { get { return ManagerNative.VersionCheckResVersion(); } }

  public void SetPhase(Phase value) { ManagerNative.VersionCheckSetPhase((int)value); }

  // Waits 0.3 seconds, fades the screen out and removes it.
  public CTask Close() {
    ulong id;
    IntPtr task = ManagerNative.VersionCheckClose(out id);
    return new CTask(task, id);
  }

  // Whether the version server lists newer resources for this platform than ResVersion.
  public CTask<bool> CheckRemoteUpdate() {
    ulong id;
    IntPtr task = ManagerNative.VersionCheckRemoteUpdate(out id);
    return new CTask<bool>(task, id);
  }
}
