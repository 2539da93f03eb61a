// The sample's map screen as a player uses it: a tap on the login screen opens it, one finger
// drags the map (the MapScrollRect does that), two fingers pinch it between MinScaleOffces and
// MaxScaleOffces about the point between them (GetTargetPos puts the map's anchor there; each
// frame the content is moved so the anchor stays put), and holding a marker names it in the
// caption. The tour steps itself every frame while the screen exists.
// samples/demo/scripts/map-tour.script plays it.
using System;

namespace HotFix_Quarle {

public static class MapTour {
  static readonly string[] Markers = { "Harbour", "Fort" };

  static MapScrollRect s_Map;
  static RectTransform s_Content;
  static Text s_Caption;
  static bool s_Pinching, s_Dragged;
  static float s_StartScale;

  // The first tap on `login` opens the map above it.
  public static void OpenOnTap(GameObject login) {
    EventListener.Get(login).onClick = e => {
      EventListener.Get(login).onClick = null;
      CLog.Sys("MapTour: the login screen tapped at", e.position);
      CTaskExtension.Run(Show(Mgr.UI), () => CLog.Log("MapTour: the map screen is closed"));
    };
  }

  static async CTask Show(UIMgr ui) { await Tour(await ui.LoadUI("Map/MapUI", "UIPopup")); }

  static async CTask Tour(GameObject screen) {
    s_Map = screen.transform.Find("View").GetComponent<MapScrollRect>();
    s_Content = s_Map.content;
    s_Caption = screen.transform.Find("Caption").GetComponent<Text>();
    foreach (string name in Markers) Listen(s_Content.Find(name));
    Camera main = Camera.main;
    CLog.Sys("MapTour: the map is shown; main camera", main == null ? "none" : main.name);
    // The view's mask keeps the map inside it, inset from the screen's edges, below the caption.
    RectTransform view = s_Map.GetComponent<RectTransform>();
    CLog.Sys("MapTour: the view clips the map", s_Map.GetComponent<RectMask2D>() != null, "inset by", view.offsetMin,
             view.offsetMax);
    while (screen != null) {
      Step();
      await RoutineBase.WaitForNextFrame();
    }
  }

  static void Listen(Transform marker) {
    LongPressEventTrigger press = marker.GetComponent<LongPressEventTrigger>();
    press.onLongPress.AddListener(() => {
      s_Caption.text = "Held: " + marker.name;
      CLog.Sys("MapTour: long press on", marker.name, "at scale", Scale());
    });
  }

  static void Step() {
    int count = Input.touchCount;
    if (count >= 2) {
      Pinch(Input.GetTouch(0), Input.GetTouch(1));
      return;
    }
    if (s_Pinching) {
      s_Pinching = false;
      CLog.Sys("MapTour: pinched to scale", Scale());
      foreach (string name in Markers) CLog.Sys("MapTour:", name, "on screen at", ScreenPoint(s_Content.Find(name)));
    }
    if (count == 1) {
      Touch finger = Input.GetTouch(0);
      if (finger.phase == TouchPhase.Moved) s_Dragged = true;
      if (finger.phase == TouchPhase.Ended && s_Dragged) {
        s_Dragged = false;
        CLog.Sys("MapTour: the map dragged to", s_Content.anchoredPosition);
      }
    }
  }

  static void Pinch(Touch a, Touch b) {
    if (!s_Pinching || a.phase == TouchPhase.Began || b.phase == TouchPhase.Began) {
      s_Map.GetTargetPos(a.position, b.position);
      s_StartScale = s_Content.localScale.x;
      s_Pinching = true;
      return;
    }
    if (s_Map.distance <= 0) return;
    float scale = s_StartScale * Vector2.Distance(a.position, b.position) / s_Map.distance;
    scale = Math.Max(s_Map.MinScaleOffces, Math.Min(s_Map.MaxScaleOffces, scale));
    s_Content.localScale = new Vector3(scale, scale, scale);
    s_Content.position = s_Content.position + (s_Map.WorldPos - s_Map.anchorsPoint.position);
  }

  static string Scale() { return s_Content.localScale.x.ToString("0.00"); }

  static Vector2 ScreenPoint(Transform marker) {
    Vector3 p = Camera.main.WorldToScreenPoint(marker.position);
    return new Vector2((float)Math.Round(p.x), (float)Math.Round(p.y));
  }
}

}  // namespace HotFix_Quarle
