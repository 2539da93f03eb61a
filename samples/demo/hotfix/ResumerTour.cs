// An SDK callback turned into an await: after the TapTap login the sample asks for the
// moments notification count, which the SDK answers later through onTapMomentCallback. A
// resumer stands between the two, so the asking code reads as one method that waits for the
// answer and goes on inside the callback.
using System;

namespace HotFix_Quarle {

public static class ResumerTour {
  static IResumer<string> s_Moments;

  public static void FetchMoments() { CTaskExtension.Run(AwaitMoments()); }

  static async CTask AwaitMoments() {
    s_Moments = RoutineBase.GetResumer<string>();
    // Set before the request, never from inside the callback it replaces.
    TapTapSdkMgr.onTapMomentCallback = OnMoment;
    TapTapSdkMgr.Instance.FetchMomentNotification();
    string answer = await s_Moments;
    // The callback has made its last call for this request: the resumer goes back.
    RoutineBase.ReleaseResumer(s_Moments);
    s_Moments = null;
    CLog.Sys("ResumerTour: TapTap moments answered", answer);
  }

  static void OnMoment(int code, string message) {
    CLog.Log("SdkTour moments:", code, message);
    if (s_Moments != null) s_Moments.Resume(code + " " + message);
  }
}

}  // namespace HotFix_Quarle
