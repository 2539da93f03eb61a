// The sample game's entry class: the host calls Start once after loading the assembly and
// Update every frame after that.
using System;

namespace HotFix_Quarle {

public static class Main {
#if QUARLE_DEMO_UPDATE
  // The build the demo's resource host serves as the newer resource version.
  const string Build = "the update from the resource host";
#else
  const string Build = "the copy inside the package";
#endif

  static int s_Frames;
  static float s_Time;

  public static void Start() {
    GameChannel channel = AppSetting.channel;
    CLog.Sys("HotFix_Quarle started", channel == null ? "no channel" : channel.name, AppSetting.PlatformType);
    VersionCheckMgr check = Mgr.VersionCheck;
    CLog.Sys("hot-fix code:", Build, "resource version:", check == null ? 0 : check.ResVersion);
    CTaskExtension.Run(ShowScreens(), () => CLog.Log("screens shown"));
    try { SaveTour.Start(); } catch (Exception e) { CLog.Error("the files were not saved:", e.Message); }
    // A host without the SDK bridge (a bare hot-fix host) still shows the screens.
    try {
      SdkTour.Start();
    } catch (Exception e) {
      CLog.Error("the SDK tour cannot start:", e.Message);
    }
  }

  public static void Update(float deltaTime) {
    s_Frames++;
    s_Time += deltaTime;
    if (s_Frames % 600 == 0) CLog.Log("hot-fix frames:", s_Frames, "seconds:", s_Time);
  }

  // The login screen, faded in; a tip a moment later. (mcs refuses a bare `return;` in an
  // async CTask method: end such a method by its last statement.)
  static async CTask ShowScreens() {
    UIMgr ui = Mgr.UI;
    if (ui == null) {
      CLog.Error("the UI root is not available: no screen is shown");
    } else {
      await ShowScreens(ui);
    }
  }

  static async CTask ShowScreens(UIMgr ui) {
    VersionCheckMgr check = Mgr.VersionCheck;
    if (check != null) check.SetPhase(VersionCheckMgr.Phase.PreloadAssets);
    GameObject login = await ui.LoadUI("Login/LoginUI", "UIMain");
    CLog.Sys("screen loaded:", login.name, "under", login.transform.parent.name);
    MapTour.OpenOnTap(login);
    if (check != null) {
      check.SetPhase(VersionCheckMgr.Phase.Finish);
      await check.Close();
      CLog.Sys("version check screen closed");
    }
    await ui.UIAnim(login, EUIAnim.FadeIn);
    VisualTour.Start(ui);
    await RoutineBase.WaitForSeconds(1.0f);
    GameObject tips = await ui.LoadUI("Tips/TipsUI", "UITips");
    string welcome = ILRMainCall.GetLang("welcome", -1);
    tips.transform.Find("Box/Message").GetComponent<Text>().text = welcome;
    CLog.Sys("screen loaded:", tips.name, welcome);
    await ui.UIAnim(tips, EUIAnim.ScaleIn);
#if QUARLE_DEMO_UPDATE
    // A screen that only the update brings: its bundle came from the resource host.
    GameObject notice = await ui.LoadUI("Notice/NoticeUI", "UITop");
    CLog.Sys("screen loaded:", notice.name, "(new in this update)");
#endif
  }
}

}  // namespace HotFix_Quarle
