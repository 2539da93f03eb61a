// The callbacks the framework makes into the sample: language texts, the back key, focus,
// quit, and the SDK results, each of which is logged with what it received (a receipt or a
// session by its public part only: they redeem purchases and sessions) and passed on to the
// SDK tour.
using System;
using System.Collections.Generic;

namespace HotFix_Quarle {

public static class ILRMainCall {
  static readonly Dictionary<string, string> s_Texts = new Dictionary<string, string> {
    {"title", "Quarle"},
    {"welcome", "Welcome back!"},
    {"start", "Start"},
    {"quit", "Quit"},
  };

  // The text of `key`; `type` -1 is the player's language (the sample has one).
  public static string GetLang(string key, int type) {
    string text;
    return s_Texts.TryGetValue(key, out text) ? text : key;
  }

  // System lines: they show on production channels too, where the debug log is off.
  public static void BackPress() { CLog.Sys("ILRMainCall.BackPress"); }
  public static void OnFocus() { CLog.Sys("ILRMainCall.OnFocus"); }
  public static void OnApplicationQuit() { CLog.Sys("ILRMainCall.OnApplicationQuit"); }

  // Sign-in, store and payment.
  public static void login_success(string str) { Received("login_success", str); }
  public static void login_failure(string str) { Received("login_failure", str); }
  public static void login_SignOut(string str) { Received("login_SignOut", str); }
  public static void getGoodsList_success(string str) {
    Received("getGoodsList_success", str);
    SdkTour.OnGoodsList(true);
  }
  public static void getGoodsList_failure(string str) {
    Received("getGoodsList_failure", str);
    SdkTour.OnGoodsList(false);
  }
  public static void pay_success(string str) {
    string orderId = JsonText(str, "orderId");
    Received("pay_success", "order " + orderId + ", product " + JsonText(str, "productId"));
    SdkTour.OnPurchase("success", orderId);
  }
  public static void pay_failure(string str) {
    Received("pay_failure", str);
    SdkTour.OnPurchase("failure", null);
  }
  public static void pay_cancel(string str) {
    Received("pay_cancel", str);
    SdkTour.OnPurchase("cancel", null);
  }
  public static void SetGoogleChanel(string str) { Received("SetGoogleChanel", str); }
  public static void AlipaySuccess(string str) { Received("AlipaySuccess", str); }
  public static void AlipayFail(string str) { Received("AlipayFail", str); }
  public static void accountBind_success(string str) { Received("accountBind_success", str); }
  public static void accountBind_failure(string str) { Received("accountBind_failure", str); }
  public static void accountSwitch_success(string str) { Received("accountSwitch_success", str); }
  public static void accountSwitch_failure(string str) { Received("accountSwitch_failure", str); }
  public static void getBindInfo_success(string str) { Received("getBindInfo_success", str); }
  public static void getBindInfo_failure(string str) { Received("getBindInfo_failure", str); }
  public static void OrvLoginHandler(string str) { Received("OrvLoginHandler", "uid " + JsonText(str, "uid")); }
  public static void OrvPaymentHandler(string str) { Received("OrvPaymentHandler", str); }
  public static void BrellingLoginCallback(string json) { Received("BrellingLoginCallback", json); }
  public static void BrellingPayCallback(string data) { Received("BrellingPayCallback", data); }
  public static void TaptapLoginCallBack(bool success, string text) {
    Received("TaptapLoginCallBack", success + " " + text);
    SdkTour.OnTapTapLogin(success, text);
  }

  // Rewarded ads: one form with the event alone, one with its text.
  public static void AdLoadCallBack(string state) {
    Received("AdLoadCallBack", state);
    SdkTour.OnAdLoad(state);
  }
  public static void AdPlayCallBack(string state) {
    Received("AdPlayCallBack", state);
    SdkTour.OnAdPlay(state);
  }
  public static void AdPlayCallBack(string state, string str) {
    Received("AdPlayCallBack", state + " " + str);
    SdkTour.OnAdPlay(state);
  }

  static void Received(string callback, string argument) {
    CLog.Log("ILRMainCall." + callback + ":", argument);
  }

  // The text of a string member of a flat JSON object ("" without one): enough for the
  // store's receipt, whose values hold no escaped quotes.
  static string JsonText(string json, string member) {
    string key = "\"" + member + "\":\"";
    int start = json == null ? -1 : json.IndexOf(key, StringComparison.Ordinal);
    if (start < 0) return "";
    start += key.Length;
    int end = json.IndexOf('"', start);
    return end < 0 ? "" : json.Substring(start, end - start);
  }
}

}  // namespace HotFix_Quarle
