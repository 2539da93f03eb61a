// The maker's own SDK. Login and payment results arrive as ILRMainCall.OrvLoginHandler and
// OrvPaymentHandler; the other operations answer at once.
using Quarle.Native;

public static class OrvaneSDK {
  // Tells the SDK the object its results go to (the framework passes "SDKMgr" at start-up).
  public static void Init(GameObject receiver) { SdkServiceNative.OrvaneInit(receiver.GetInstanceID()); }
  public static void Login() { SdkServiceNative.OrvaneLogin(); }
  public static void SwitchAccount() { SdkServiceNative.OrvaneSwitchAccount(); }
  public static void Payment(int amount, string orderId, string serverId, string productName, string productDesc) {
    SdkServiceNative.OrvanePayment(amount, orderId, serverId, productName, productDesc);
  }
  // The manifest's <meta-data> value of key.
  public static string ReadMetadataString(string key) { return SdkServiceNative.OrvaneReadMetadataString(key); }
  // The same as a number; defaultValue when the manifest has none.
  public static int ReadMetadataInt(string key, int defaultValue) {
    return SdkServiceNative.OrvaneReadMetadataInt(key, defaultValue);
  }
  public static void ShowToast(string msg) { SdkServiceNative.OrvaneShowToast(msg); }
  public static void ExitGame() { SdkServiceNative.OrvaneExitGame(); }
}
