// What the sample does with the platform SDKs once its code runs, as a player would: sign in
// with TapTap (once more after a cancel, as a player taps the button again), buy gems on
// Google Play, then watch a Google and a CSJ rewarded video. Each step starts when the
// callback that ends the one before arrives (ILRMainCall passes them on). What the SDKs
// answer is the device's: a working phone under `quarle play`, or what a script says
// (samples/demo/scripts/).
using System;
using System.Collections.Generic;

namespace HotFix_Quarle {

public static class SdkTour {
  public const string Product = "gems_60";
  public const string CsjUnit = "953061578";
  const int LoginAttempts = 2;

  enum Step { None, TapTapLogin, Store, GoogleAd, CsjAd, Done }

  static Step s_Step = Step.None;
  static int s_Logins;

  public static void Start() {
    TapTapSdkMgr.onTapMomentCallback = (code, message) => CLog.Log("SdkTour moments:", code, message);
    s_Step = Step.TapTapLogin;
    s_Logins = 0;
    LogIn();
  }

  static void LogIn() {
    s_Logins++;
    CLog.Log("SdkTour: TapTap login, attempt", s_Logins);
    TapTapSdkMgr.Instance.TapTapLogin();
  }

  public static void OnTapTapLogin(bool success, string text) {
    if (s_Step != Step.TapTapLogin) return;
    if (!success && s_Logins < LoginAttempts) {
      LogIn();
      return;
    }
    if (success) {
      TapTapSdkMgr.SetUser("quarle-player");
      SDKManager.ThinkingTrack(1, "quarle-player", null);
      ResumerTour.FetchMoments();
    }
    s_Step = Step.Store;
    CLog.Log("SdkTour: the store");
    SDKManager.QueryAllSkuDetails(Product);
  }

  public static void OnGoodsList(bool listed) {
    if (s_Step != Step.Store) return;
    if (listed) {
      SDKManager.BuyProduct(Product);
    } else {
      WatchGoogleAd();
    }
  }

  // The purchase's outcome: "success", "failure" or "cancel".
  public static void OnPurchase(string outcome, string orderId) {
    if (s_Step != Step.Store) return;
    if (outcome == "success") {
      TapTapSdkMgr.OnCharge(orderId, Product, 600);
      SDKManager.ThinkingTrack(2, "pay", new Dictionary<string, object> { { "product", Product }, { "amount", 600 } });
    } else {
      SDKManager.ThinkingTrack(2, "pay_" + outcome, null);
    }
    WatchGoogleAd();
  }

  static void WatchGoogleAd() {
    s_Step = Step.GoogleAd;
    CLog.Log("SdkTour: a Google rewarded video");
    SDKManager.LoadRewardedAd();
  }

  static void WatchCsjAd() {
    s_Step = Step.CsjAd;
    CLog.Log("SdkTour: a CSJ rewarded video");
    CSJSdkMgr.Instance.LoadAd();
  }

  public static void OnAdLoad(string state) {
    if (state == "OnRewardVideoAdLoad") {
      if (s_Step == Step.GoogleAd) SDKManager.ShowRewardedVideo();
      if (s_Step == Step.CsjAd) CSJSdkMgr.Instance.ShowExpressRewardAd(CsjUnit);
    } else if (state == "OnError") {
      Next();
    }
  }

  public static void OnAdPlay(string state) {
    if (state == "OnAdClose" || state == "OnAdShowFailed" || state == "OnVideoError") Next();
  }

  static void Next() {
    if (s_Step == Step.GoogleAd) {
      WatchCsjAd();
    } else if (s_Step == Step.CsjAd) {
      s_Step = Step.Done;
      CLog.Log("SdkTour: done");
    }
  }
}

}  // namespace HotFix_Quarle
