// The version check as the hot-fix code sees it: after the update it drives the version check
// screen's progress bar through its own loading phases and then removes the screen.
using System;
using Quarle.Native;

public sealed class VersionCheckMgr {
  public enum Phase { Initial = 0, InitResource = 1, PreloadData = 2, PreloadAssets = 3, Finish = 4 }

  internal VersionCheckMgr() {}

  // The resource version in use once the check is complete.
  public int ResVersion { get { return ManagerNative.VersionCheckResVersion(); } }

  // A copy of the version server's reply (an empty record when the check was off).
  public VersionInfo remoteVersion { get { return JsonMapper.ToObject<VersionInfo>(UpdateNative.RemoteVersion()); } }

  // The version check screen, or null once it is closed.
  public VersionCheckUI checkUI { get { return UpdateNative.CheckUI(); } }

  public void SetPhase(Phase value) { ManagerNative.VersionCheckSetPhase((int)value); }

  // The screen's information line.
  public void SetTitle(string title) { UpdateNative.SetTitle(title); }

  // Moves the progress bar to `val` (0 to 1) over `estimate` seconds; at once for 0.
  public void SetValue(float val, float estimate) { UpdateNative.SetValue(val, estimate); }

  // At once, or over 0.3 seconds.
  public void SetValue(float val, bool immediately) { UpdateNative.SetValue(val, immediately ? 0f : 0.3f); }

  // SetTitle when `title` is given, then SetValue(val, estimate).
  public void SetInfo(string title, float val, float estimate) { UpdateNative.SetInfo(title, val, estimate); }

  public void SetInfo(string title, float val) { UpdateNative.SetInfo(title, val, 0f); }

  // The application version, followed by "." and `resVersion` when that is above 0.
  public void SetVersion(int resVersion) { UpdateNative.SetVersion(resVersion); }

  // An alert on the screen: the text, no title, only the confirm button, no action.
  public void ShowError(string error) { UpdateNative.ShowError(error); }

  // Waits 0.3 seconds, fades the screen out and removes it.
  public CTask Close() {
    ulong id;
    IntPtr task = ManagerNative.VersionCheckClose(out id);
    return new CTask(task, id);
  }

  // Downloads the application package at `url` to `path` with the screen's download bar, then
  // installs it.
  public void DownloadApk(string url, string path) { UpdateNative.DownloadApk(url, path); }

  public void InstallApk(string apkPath) { UpdateNative.InstallApk(apkPath); }

  // Whether the version server lists newer resources for this platform than ResVersion.
  public CTask<bool> CheckRemoteUpdate() {
    ulong id;
    IntPtr task = ManagerNative.VersionCheckRemoteUpdate(out id);
    return new CTask<bool>(task, id);
  }
}
