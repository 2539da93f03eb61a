// The sample's title and walking figure: a banner titled in a three-band gradient over a
// two-colour ground, a motto whose coloured words fade in with it, and a figure walking an
// arched road back and forth, turning and mirroring at each waypoint. Everything is set up
// here, from the hot-fix code: the template only places the parts.
using System;

namespace HotFix_Quarle {

public static class VisualTour {
  // Loads the tour's screen above the main one and runs it, as a task of its own.
  public static void Start(UIMgr ui) {
    CTaskExtension.Run(Show(ui), () => CLog.Log("visual tour ended"));
  }

  static async CTask Show(UIMgr ui) {
    GameObject tour = await ui.LoadUI("Tour/VisualTourUI", "UIPopup");
    Transform root = tour.transform;
    Transform banner = root.Find("Banner"), title = root.Find("Banner/Title"), motto = root.Find("Motto");
    Transform road = root.Find("Road"), walker = root.Find("Road/Walker"), step = root.Find("Step");
    if (banner == null || title == null || motto == null || road == null || walker == null || step == null) {
      CLog.Error("the visual tour's screen lacks its parts: nothing to show");
    } else {
      Paint(banner, title);
      FadeIn(motto.GetComponent<Text>());
      PathGim gim = road.GetComponent<PathGim>();
      Walk(gim, walker.gameObject);
      CLog.Sys("visual tour shown:", tour.name);
      await Follow(gim, step.GetComponent<Text>());
    }
  }

  static void Paint(Transform banner, Transform title) {
    GradientText ground = banner.GetComponent<GradientText>();
    ground.topColor = new Color32(150, 200, 255, 255);
    ground.bottomColor = new Color32(20, 30, 70, 255);
    TextVerticalGradientThreeColor bands = title.GetComponent<TextVerticalGradientThreeColor>();
    bands.colorTop = new Color(1, 0.95f, 0.55f, 1);
    bands.colorCenter = new Color(1, 0.62f, 0.12f, 1);
    bands.colorBottom = new Color(0.85f, 0.2f, 0.1f, 1);
  }

  // The text's alpha from 0 to 1: its colour tags follow through its RichTextAlphaUpdater.
  static void FadeIn(Text text) {
    DOTween.To(() => text.color.a, a => {
      Color c = text.color;
      c.a = a;
      text.color = c;
    }, 1f, 1.5f).SetEase(Ease.Linear);
  }

  // An arch from the road's left end to its right end, sampled as Bezier points; each
  // waypoint faces the leg that leaves it.
  static void Walk(PathGim gim, GameObject figure) {
    Vector3 start = new Vector3(-340, -110, 0), control = new Vector3(0, 260, 0), end = new Vector3(340, -110, 0);
    Vector3[] arch = BezierUtil.GetBeizerList(start, control, end, 8);
    var route = new Vector3[arch.Length + 1];
    route[0] = start;
    Array.Copy(arch, 0, route, 1, arch.Length);
    var directions = new AniType[route.Length];
    for (int i = 0; i < route.Length; i++) {
      Vector3 leg = i + 1 < route.Length ? route[i + 1] - route[i] : route[i] - route[i - 1];
      directions[i] = leg.x >= 0 ? (leg.y > 0 ? AniType.RightUp : AniType.RightDown)
                                 : (leg.y > 0 ? AniType.LeftUp : AniType.LeftDown);
    }
    gim.SetData(false, route, 4f, MoveType.Back, directions);
    gim.SetAni(figure);
  }

  // Names each new waypoint under the road and mirrors the figure as its sprite renderer
  // says, until the screen goes.
  static async CTask Follow(PathGim gim, Text step) {
    int shown = -1;
    while (gim != null) {
      int index = gim.nowIndex;
      if (index != shown) {
        shown = index;
        step.text = "waypoint " + index + ": " + gim.testType + (gim.reverse ? ", on the way back" : "");
        CLog.Log("VisualTour: waypoint", index, gim.testType, "Move", gim.animator.GetInteger("Move"));
      }
      Transform figure = gim.soldier.transform;
      figure.localScale = new Vector3(gim.spRender.flipX ? -1 : 1, 1, 1);
      await RoutineBase.WaitForSeconds(0.1f);
    }
  }
}

}  // namespace HotFix_Quarle
