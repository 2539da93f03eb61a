// Internal calls of the version check screen, the agreement dialog, the web view and quitting.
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
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void UserPrivacyConfirm(int componentId, Action confirmcb);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void ShowViewView(string url, string title);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void ApplicationQuit();
}

}  // namespace Quarle.Native
