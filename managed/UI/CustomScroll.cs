// A scroll view whose behaviour hot-fix code supplies: each frame DragAction (while drag is
// on), ZoomAction (while zoom is on) and UpdateAction, unless IsLock is set; after the view's
// own late-frame movement BGMoveAction, locked or not. EnableDrag also turns the view's
// scrolling on or off on both axes.
using Quarle.Native;

public sealed class CustomScroll : ScrollRect {
  // Selectors shared with hotfix/ui_natives.cpp.
  const int kBGMoveAction = 0, kDragAction = 1, kZoomAction = 2, kUpdateAction = 3;

  CustomScroll() {}

  public bool EnableDrag {
    get { return WidgetNative.GetSwitch(m_InstanceID, WidgetNative.kDrag); }
    set { WidgetNative.SetSwitch(m_InstanceID, WidgetNative.kDrag, value); }
  }
  public bool EnableZoom {
    get { return WidgetNative.GetSwitch(m_InstanceID, WidgetNative.kZoom); }
    set { WidgetNative.SetSwitch(m_InstanceID, WidgetNative.kZoom, value); }
  }
  public bool IsLock {
    get { return WidgetNative.GetIsLock(m_InstanceID); }
    set { WidgetNative.SetIsLock(m_InstanceID, value); }
  }

  // x: the UI root canvas scaler's reference width; y: x scaled by the screen's height over
  // its width.
  public Vector2 screenSize {
    get { return FieldNative.Point2(this, FieldNative.kScreenSize); }
    set { FieldNative.Point2(this, FieldNative.kScreenSize, value); }
  }
  // The far and the near background layer, for the actions to move.
  public RectTransform imgFarBG {
    get { return (RectTransform)FieldNative.Ref(this, FieldNative.kImgFarBG); }
    set { FieldNative.Ref(this, FieldNative.kImgFarBG, value); }
  }
  public RectTransform imgCloseBG {
    get { return (RectTransform)FieldNative.Ref(this, FieldNative.kImgCloseBG); }
    set { FieldNative.Ref(this, FieldNative.kImgCloseBG, value); }
  }

  public EngineAction BGMoveAction { get { return Get(kBGMoveAction); } set { Set(kBGMoveAction, value); } }
  public EngineAction DragAction { get { return Get(kDragAction); } set { Set(kDragAction, value); } }
  public EngineAction ZoomAction { get { return Get(kZoomAction); } set { Set(kZoomAction, value); } }
  public EngineAction UpdateAction { get { return Get(kUpdateAction); } set { Set(kUpdateAction, value); } }

  EngineAction Get(int which) { return (EngineAction)UiNative.GetScrollAction(m_InstanceID, which); }
  void Set(int which, EngineAction value) { UiNative.SetScrollAction(m_InstanceID, which, value); }
}
