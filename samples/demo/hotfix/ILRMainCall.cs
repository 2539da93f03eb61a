// The callbacks the framework makes into the sample: language texts, the back key, focus,
// quit, and the SDK results, each of which is logged with what it received.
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
  public static void getGoodsList_success(string str) { Received("getGoodsList_success", str); }
  public static void getGoodsList_failure(string str) { Received("getGoodsList_failure", str); }
  public static void pay_success(string str) { Received("pay_success", str); }
  public static void pay_failure(string str) { Received("pay_failure", str); }
  public static void pay_cancel(string str) { Received("pay_cancel", str); }
  public static void SetGoogleChanel(string str) { Received("SetGoogleChanel", str); }
  public static void AlipaySuccess(string str) { Received("AlipaySuccess", str); }
  public static void AlipayFail(string str) { Received("AlipayFail", str); }
  public static void accountBind_success(string str) { Received("accountBind_success", str); }
  public static void accountBind_failure(string str) { Received("accountBind_failure", str); }
  public static void accountSwitch_success(string str) { Received("accountSwitch_success", str); }
  public static void accountSwitch_failure(string str) { Received("accountSwitch_failure", str); }
  public static void getBindInfo_success(string str) { Received("getBindInfo_success", str); }
  public static void getBindInfo_failure(string str) { Received("getBindInfo_failure", str); }
  public static void OrvLoginHandler(string str) { Received("OrvLoginHandler", str); }
  public static void OrvPaymentHandler(string str) { Received("OrvPaymentHandler", str); }
  public static void BrellingLoginCallback(string json) { Received("BrellingLoginCallback", json); }
  public static void BrellingPayCallback(string data) { Received("BrellingPayCallback", data); }
  public static void TaptapLoginCallBack(bool success, string text) { Received("TaptapLoginCallBack", success + " " + text); }

  // Rewarded ads: one form with the event alone, one with its text.
  public static void AdLoadCallBack(string state) { Received("AdLoadCallBack", state); }
  public static void AdPlayCallBack(string state) { Received("AdPlayCallBack", state); }
  public static void AdPlayCallBack(string state, string str) { Received("AdPlayCallBack", state + " " + str); }

  static void Received(string callback, string argument) {
    CLog.Log("ILRMainCall." + callback + ":", argument);
  }
}

}  // namespace HotFix_Quarle
