// The sample game's entry class: the host calls Start once after loading the assembly and
// Update every frame after that.
using System;

namespace HotFix_Quarle {

public static class Main {
  static int s_Frames;
  static float s_Time;

  public static void Start() {
    GameChannel channel = AppSetting.channel;
    CLog.Sys("HotFix_Quarle started", channel == null ? "no channel" : channel.name, AppSetting.PlatformType);
    CTaskExtension.Run(ShowScreens(), () => CLog.Log("screens shown"));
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
    GameObject login = await ui.LoadUI("Login/LoginUI", "UIMain");
    CLog.Log("screen loaded:", login.name, "under", login.transform.parent.name);
    await ui.UIAnim(login, EUIAnim.FadeIn);
    await RoutineBase.WaitForSeconds(1.0f);
    GameObject tips = await ui.LoadUI("Tips/TipsUI", "UITips");
    CLog.Log("screen loaded:", tips.name, ILRMainCall.GetLang("welcome", -1));
    await ui.UIAnim(tips, EUIAnim.ScaleIn);
  }
}

}  // namespace HotFix_Quarle
