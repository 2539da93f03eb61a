// The platform SDK bridge as the hot-fix code sees it: calls into the game's Android
// activity and the native SDKs. Their results come back later, as calls of static methods
// of HotFix_Quarle.ILRMainCall. Every member runs on the main thread.
using System;
using System.Collections.Generic;
using System.Runtime.CompilerServices;
using Quarle.Native;

public class SDKManager {
  // A flag for the hot-fix code; the framework never reads it. It lives on the native side,
  // so it keeps its value across hot-fix loads, as one flag per process.
  public static bool haveAd {
    get { return SdkNative.GetHaveAd(); }
    set { SdkNative.SetHaveAd(value); }
  }
  public const string METHOD_NAME = "method_name";
  public const string METHOD_PARAMS = "method_params";

  // Calls the activity's instance method funcName; nothing without an activity. Arguments
  // are texts, booleans, numbers or null. A Java error (no such method, arguments that do
  // not match) is thrown as an InvalidOperationException with the Java exception's text.
  public static void CallJavaFunction(string funcName, params object[] parms) {
    SdkNative.CallJavaFunction(funcName, parms, SdkNative.ResultVoid);
  }

  // The same, returning the method's result as T (bool, int, long, float, double or
  // string); without an activity, default(T): null for a text.
  public static T CallJavaFunction<T>(string funcName, params object[] parms) {
    object result = SdkNative.CallJavaFunction(funcName, parms, KindOf(typeof(T)));
    return result == null ? default(T) : (T)result;
  }

  // The iOS native calls: the Android edition only writes them to the error log.
  public static void CallMethod(string methodName, string param) { SdkNative.CallMethod(methodName, param); }
  public static string CallReturnMethod(string methodName, string param) {
    return SdkNative.CallReturnMethod(methodName, param);
  }

  // Login, store and payment. Outcomes arrive as "login_success", "pay_success",
  // "pay_failure", "pay_cancel", "getGoodsList_success", "SetGoogleChanel", ...
  public static void GoogleLogin() { SdkNative.GoogleLogin(); }
  public static void GoogelSignout() { SdkNative.GoogelSignout(); }
  public static void GoogleRevokeAccess() { SdkNative.GoogleRevokeAccess(); }
  public static void QueryAllSkuDetails(string str) { SdkNative.QueryAllSkuDetails(str); }
  public static void BuyProduct(string productID) { SdkNative.BuyProduct(productID); }
  public static void Alipay(string orderInfo) { SdkNative.Alipay(orderInfo); }
  public static void WXpay(string pageObj) { SdkNative.WXpay(pageObj); }
  public static void RequestGoogleChanel() { SdkNative.RequestGoogleChanel(); }

  // The device's identification code and the store channel; null without an activity.
  public static string GetUniqueIdentificationCode() { return SdkNative.GetUniqueIdentificationCode(); }
  public static string GetTestChannel() { return SdkNative.GetTestChannel(); }

  // The display cutouts in screen pixels, possibly none: the engine's, or on Android 9 and
  // later the window's cutout rectangles as (left, top, width, height).
  public static Rect[] GetCutouts() {
    float[] values = CanvasNative.GetCutouts();
    var cutouts = new Rect[values.Length / 4];
    for (int i = 0; i < cutouts.Length; i++)
      cutouts[i] = new Rect(values[4 * i], values[4 * i + 1], values[4 * i + 2], values[4 * i + 3]);
    return cutouts;
  }

  // Puts str on the system clipboard.
  public static void CopyStr(string str) { SdkServiceNative.CopyStr(str); }

  // Analytics: type 2 tracks the event str, with properties (texts, flags, numbers) when
  // given; type 1 logs the player in to analytics with the account id str; other types do
  // nothing. Editions without analytics ignore it.
  public static void ThinkingTrack(int type, string str, Dictionary<string, object> properties) {
    string[] keys = null;
    object[] values = null;
    if (properties != null) {
      keys = new string[properties.Count];
      values = new object[properties.Count];
      int i = 0;
      foreach (KeyValuePair<string, object> property in properties) {
        keys[i] = property.Key;
        values[i] = property.Value;
        i++;
      }
    }
    SdkServiceNative.ThinkingTrack(type, str, keys, values);
  }

  // Attribution: the Adjust event with this event token.
  public static void AdjustTrack(string token) { SdkServiceNative.AdjustTrack(token); }

  // The publisher's login, payment and event tracking do nothing in the Android edition.
  public static void BrellingLogin() {}
  public static void BrellingPay(string orderId, int money) {}
  public static void BrellingEventTrack(string eventName, Dictionary<string, string> dic) {}
  public static void BrellingUserSetTrack(Dictionary<string, string> dic) {}

  // Google rewarded ads; their reports arrive as "AdLoadCallBack" and "AdPlayCallBack".
  public static void LoadRewardedAd() { SdkNative.LoadRewardedAd(); }
  public static void ShowRewardedVideo() { SdkNative.ShowRewardedVideo(); }

  static int KindOf(Type type) {
    if (type == typeof(bool)) return SdkNative.ResultBool;
    if (type == typeof(int)) return SdkNative.ResultInt;
    if (type == typeof(long)) return SdkNative.ResultLong;
    if (type == typeof(float)) return SdkNative.ResultFloat;
    if (type == typeof(double)) return SdkNative.ResultDouble;
    if (type == typeof(string)) return SdkNative.ResultText;
    throw new NotSupportedException("CallJavaFunction<" + type.FullName +
                                    ">: Java methods return bool, int, long, float, double or string");
  }
}

namespace Quarle.Native {

// Internal calls of the SDK bridge. Native failures arrive as managed exceptions.
internal static class SdkNative {
  // Result kinds of CallJavaFunction; the numbers are the native side's.
  internal const int ResultVoid = 0, ResultBool = 1, ResultInt = 2, ResultLong = 3, ResultFloat = 4,
                     ResultDouble = 5, ResultText = 6;

  // The activity's result, boxed, or null without an activity (and for ResultVoid).
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern object CallJavaFunction(string funcName, object[] parms, int resultKind);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern bool GetHaveAd();
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void SetHaveAd(bool value);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void CallMethod(string methodName, string param);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern string CallReturnMethod(string methodName, string param);

  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void GoogleLogin();
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void GoogelSignout();
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void GoogleRevokeAccess();
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void QueryAllSkuDetails(string str);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void BuyProduct(string productID);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void Alipay(string orderInfo);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void WXpay(string pageObj);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void RequestGoogleChanel();
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern string GetUniqueIdentificationCode();
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern string GetTestChannel();
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void LoadRewardedAd();
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void ShowRewardedVideo();
}

}  // namespace Quarle.Native
