// Internal calls of the version check screen, its dialog and texts, the version reply, the
// package download, the agreement dialog, the web view and quitting.
using System;
using System.Runtime.CompilerServices;

namespace Quarle.Native {

internal static class UpdateNative {
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void SetTitle(string title);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void SetValue(float val, float estimate);
  // A null title leaves the information line as it is.
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void SetInfo(string title, float val, float estimate);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void SetVersion(int resVersion);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void ShowError(string error);
  // The version reply as JSON.
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern string RemoteVersion();
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void DownloadApk(string url, string path);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void InstallApk(string apkPath);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern VersionCheckUI CheckUI();
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void Confirm(int componentId, Action confirmcb, Action cancelcb, string content, string title,
                                      bool isAlert);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern IntPtr CloseConfirm(int componentId, Action action, out ulong id);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void UserPrivacyConfirm(int componentId, Action confirmcb);
  // [Version, VersionData, entry ...], entries in the five-field form.
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern string[] ReadResList(string text, bool isStreaming);
  // The entry in the five-field form, or null for a skipped line.
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern string ReadResLine(string infoStr, bool isStreaming, int headerVersion);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern string GetLang(string key, string defVal);
  // A text by its VerCheckLang property's name.
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern string LangText(string property);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern int GetLangType();
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void SetLangType(int type);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void ShowViewView(string url, string title);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void ApplicationQuit();
}

}  // namespace Quarle.Native
