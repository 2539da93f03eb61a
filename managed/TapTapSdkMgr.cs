// TapTap: login, TapDB game analytics and moments. The login's outcome arrives as
// ILRMainCall.TaptapLoginCallBack(bool success, string text): the profile's JSON, or
// "登录取消" when the player cancelled. Moments events go to onTapMomentCallback.
using System;
using Quarle.Native;

public class TapTapSdkMgr {
  static TapTapSdkMgr instance;
  static Action<int, string> s_MomentCallback;

  TapTapSdkMgr() {}

  // The one manager; TapTap starts on the first read.
  public static TapTapSdkMgr Instance {
    get {
      if (instance == null) {
        SdkServiceNative.TapTapInstance();
        instance = new TapTapSdkMgr();
      }
      return instance;
    }
  }

  // Every moments callback (code, message); replace it at any time.
  public static Action<int, string> onTapMomentCallback {
    get { return s_MomentCallback; }
    set {
      SdkServiceNative.TapTapSetMomentCallback(value);
      s_MomentCallback = value;
    }
  }

  // Starts the login and returns at once.
  public void TapTapLogin() { SdkServiceNative.TapTapLogin(); }

  public static void SetUser(string userId) { SdkServiceNative.TapTapSetUser(userId); }
  public static void SetLevel(int level) { SdkServiceNative.TapTapSetLevel(level); }
  // Recorded in CNY, paid with Alipay.
  public static void OnCharge(string orderId, string product, long amount) {
    SdkServiceNative.TapTapOnCharge(orderId, product, amount);
  }

  // The notification count arrives through onTapMomentCallback.
  public void FetchMomentNotification() { SdkServiceNative.TapTapFetchMomentNotification(); }
  public void OpenMoment(int orientation) { SdkServiceNative.TapTapOpenMoment(orientation); }
}
