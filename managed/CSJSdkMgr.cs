// CSJ (Pangle) rewarded video ads. Loading reports through ILRMainCall.AdLoadCallBack
// ("OnRewardVideoAdLoad", "OnRewardVideoCached", "OnError", ...), playing through
// AdPlayCallBack with the event alone ("OnAdShow", "OnVideoComplete", "OnRewardVerifyTrue",
// "OnAdClose", ...), the same vocabulary as the Google ads of SDKManager.
using Quarle.Native;

public class CSJSdkMgr {
  static CSJSdkMgr _instance;

  CSJSdkMgr() {}

  // The one manager; the native one is made (and the ad SDK started) on the first read.
  public static CSJSdkMgr Instance {
    get {
      if (_instance == null) {
        SdkServiceNative.CSJInstance();
        _instance = new CSJSdkMgr();
      }
      return _instance;
    }
  }

  public void InitSdk() { SdkServiceNative.CSJInitSdk(); }
  // Loads a rewarded video of the build's rewarded unit.
  public void LoadAd() { SdkServiceNative.CSJLoadAd(); }
  // Shows the loaded rewarded video of unitId.
  public void ShowExpressRewardAd(string unitId) { SdkServiceNative.CSJShowExpressRewardAd(unitId); }
}
