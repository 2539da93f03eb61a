// Internal calls of the SDK services: the clipboard, analytics and attribution of SDKManager,
// CSJSdkMgr, TapTapSdkMgr and OrvaneSDK. Native failures arrive as managed exceptions.
using System;
using System.Runtime.CompilerServices;

namespace Quarle.Native {

internal static class SdkServiceNative {
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void CopyStr(string str);
  // keys null: no properties; otherwise keys[i] has the value values[i].
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void ThinkingTrack(int type, string str, string[] keys, object[] values);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void AdjustTrack(string token);

  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void CSJInstance();
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void CSJInitSdk();
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void CSJLoadAd();
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void CSJShowExpressRewardAd(string unitId);

  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void TapTapInstance();
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void TapTapLogin();
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void TapTapSetUser(string userId);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void TapTapSetLevel(int level);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void TapTapOnCharge(string orderId, string product, long amount);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void TapTapFetchMomentNotification();
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void TapTapOpenMoment(int orientation);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void TapTapSetMomentCallback(Action<int, string> callback);

  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void OrvaneInit(int receiverInstanceId);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void OrvaneLogin();
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void OrvaneSwitchAccount();
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void OrvanePayment(int amount, string orderId, string serverId, string productName,
                                            string productDesc);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern string OrvaneReadMetadataString(string key);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern int OrvaneReadMetadataInt(string key, int defaultValue);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void OrvaneShowToast(string msg);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void OrvaneExitGame();
}

}  // namespace Quarle.Native
