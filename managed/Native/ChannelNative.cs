// Internal calls of GameChannel: each managed channel owns a reference to a native descriptor.
using System;
using System.Runtime.CompilerServices;

namespace Quarle.Native {

internal static class ChannelNative {
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern IntPtr New();
  // Throws "Specified channel name not found: <name>".
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern IntPtr Load(string channelName);
  // Zero for a name that names no preset.
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern IntPtr Preset(string presetName);
  // Main thread only: a collected wrapper's reference.
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void Release(IntPtr channel);

  // Changes whenever AppSetting.channel names another descriptor.
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern long SelectedToken();
  // A new reference to the selected descriptor; zero when none is selected.
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern IntPtr Selected();
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void Select(IntPtr channel);

  // which: 0 name, 1 mode, 2 bundleIdentifier, 3 serverUrl.
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern string GetText(IntPtr channel, int which);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void SetText(IntPtr channel, int which, string value);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern int GetSource(IntPtr channel);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void SetSource(IntPtr channel, int source);
  // key, value, key, value ...; null for none.
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern string[] GetAddition(IntPtr channel);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void SetAddition(IntPtr channel, string[] pairs);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern string[] GetDefineSymbols(IntPtr channel);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void SetDefineSymbols(IntPtr channel, string[] symbols);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern string GetValue(IntPtr channel, string key);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern string GetCDNUrl(IntPtr channel, string version);
}

}  // namespace Quarle.Native
