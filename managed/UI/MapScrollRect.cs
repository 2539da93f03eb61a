// The view of a large, zoomable map (a scroll view): it glides to a marker (MoveToTarget),
// zooms onto one and back (LookAt, UnLookAt), and hot-fix code hears the content's scale
// whenever the scale spring changes it. Its settings and run-time state are the component's
// own fields, read and written through.
using Quarle.Native;

public sealed class MapScrollRect : ScrollRect {
  public delegate void ZoomDelegate(Vector3 scale);

  // Selectors shared with hotfix/ui_map_scroll_natives.cpp, one list per kind of field.
  const int kScaleUnit = 0, kMaxScale = 1, kMinScale = 2, kScaleOffset = 3, kAutoInitSpeed = 4, kVistaMoveSpeed = 5,
            kCloseShotMoveSpeed = 6, kMaxScaleOffces = 7, kMinScaleOffces = 8, kDistance = 9, kNewDistance = 10;
  const int kIsEnabledDrag = 0, kIsLock = 1, kIsStartScale = 2, kIsInitScale = 3, kIsLookAt = 4,
            kIsReadVisualAreaPos = 5;
  const int kWorldPos = 0, kLookAtBeforeConnetPos = 1, kLookAtBeforeConnetScale = 2;
  const int kVistaPos = 0, kCloseShotPos = 1;
  const int kVisualArea = 0, kVista = 1, kCloseShot = 2, kAnchorsPoint = 3;

  MapScrollRect() {}

  public ZoomDelegate _zoomCallBack {
    get { return (ZoomDelegate)UiNative.GetZoomCallBack(m_InstanceID); }
    set { UiNative.SetZoomCallBack(m_InstanceID, value); }
  }

  // Glides the content (times[0] s) until target lies inside the visible area, then calls
  // moveEndAction; at once when it is inside already. Scrolling stays off until the next drag
  // or FrozenScrollRect.
  public void MoveToTarget(RectTransform target, EngineAction moveEndAction) {
    MapNative.MoveToTarget(m_InstanceID, IdOf(target), moveEndAction);
  }
  // Zooms to MaxScale with the anchor on target (times[1] s); UnLookAt returns to where the
  // content was before.
  public void LookAt(RectTransform target) { MapNative.LookAt(m_InstanceID, IdOf(target)); }
  public void UnLookAt() { MapNative.UnLookAt(m_InstanceID); }
  public void FrozenScrollRect(bool i) { MapNative.FrozenScrollRect(m_InstanceID, i); }
  // Prepares a two-finger zoom: the anchor between the two screen points, held there.
  public void GetTargetPos(Vector2 Pos01, Vector2 Pos02) { MapNative.GetTargetPos(m_InstanceID, ref Pos01, ref Pos02); }

  // The drag handlers, for hot-fix code that forwards a drag to the map (a marker on top of it
  // that takes the pointer): ignored while dragging is off or a LookAt holds; with two or more
  // touches down the map does not drag (a zoom), and it starts again from the current point
  // when one finger is left.
  public void OnBeginDrag(PointerEventData eventData) { Handle(0, eventData); }
  public void OnDrag(PointerEventData eventData) { Handle(1, eventData); }

  void Handle(int phase, PointerEventData eventData) {
    if (eventData == null) throw new System.ArgumentNullException("eventData");
    if (MapNative.Drag(m_InstanceID, phase, eventData)) eventData.used = true;
  }

  public void TestLookAtOnClickBtn(RectTransform rect) { LookAt(rect); }
  public void TestOnClickBtn(RectTransform rect) { MoveToTarget(rect, null); }

  // Replaces each point, in place, by the x and y of transform's local-to-world transform of
  // (x, y, 0).
  public static void TransformPoint(Vector2[] Points, Transform transform) {
    if (Points == null) throw new System.ArgumentException("MapScrollRect.TransformPoint: no points");
    if (IsNull(transform)) throw new System.ArgumentException("MapScrollRect.TransformPoint: the transform is null or destroyed");
    MapNative.TransformPoint(Points, transform.GetInstanceID());
  }

  public float scaleUnit { get { return GetFloat(kScaleUnit); } set { SetFloat(kScaleUnit, value); } }
  public float MaxScale { get { return GetFloat(kMaxScale); } set { SetFloat(kMaxScale, value); } }
  public float MinScale { get { return GetFloat(kMinScale); } set { SetFloat(kMinScale, value); } }
  public float scaleOffset { get { return GetFloat(kScaleOffset); } set { SetFloat(kScaleOffset, value); } }
  public float autoInitSpeed { get { return GetFloat(kAutoInitSpeed); } set { SetFloat(kAutoInitSpeed, value); } }
  public float VistaMoveSpeed { get { return GetFloat(kVistaMoveSpeed); } set { SetFloat(kVistaMoveSpeed, value); } }
  public float CloseShotMoveSpeed {
    get { return GetFloat(kCloseShotMoveSpeed); }
    set { SetFloat(kCloseShotMoveSpeed, value); }
  }
  public float MaxScaleOffces { get { return GetFloat(kMaxScaleOffces); } set { SetFloat(kMaxScaleOffces, value); } }
  public float MinScaleOffces { get { return GetFloat(kMinScaleOffces); } set { SetFloat(kMinScaleOffces, value); } }
  public float distance { get { return GetFloat(kDistance); } set { SetFloat(kDistance, value); } }
  public float NewDistance { get { return GetFloat(kNewDistance); } set { SetFloat(kNewDistance, value); } }

  public bool IsEnabledDrag { get { return GetFlag(kIsEnabledDrag); } set { SetFlag(kIsEnabledDrag, value); } }
  public bool IsLock { get { return GetFlag(kIsLock); } set { SetFlag(kIsLock, value); } }
  public bool IsStartScale { get { return GetFlag(kIsStartScale); } set { SetFlag(kIsStartScale, value); } }
  public bool IsInitScale { get { return GetFlag(kIsInitScale); } set { SetFlag(kIsInitScale, value); } }
  public bool IsLookAt { get { return GetFlag(kIsLookAt); } set { SetFlag(kIsLookAt, value); } }
  public bool IsReadVisualAreaPos {
    get { return GetFlag(kIsReadVisualAreaPos); }
    set { SetFlag(kIsReadVisualAreaPos, value); }
  }

  public Vector3 WorldPos { get { return GetVector3(kWorldPos); } set { SetVector3(kWorldPos, value); } }
  public Vector3 LookAtBeforeConnetPos {
    get { return GetVector3(kLookAtBeforeConnetPos); }
    set { SetVector3(kLookAtBeforeConnetPos, value); }
  }
  public Vector3 LookAtBeforeConnetScale {
    get { return GetVector3(kLookAtBeforeConnetScale); }
    set { SetVector3(kLookAtBeforeConnetScale, value); }
  }
  public Vector2 VistaPos { get { return GetVector2(kVistaPos); } set { SetVector2(kVistaPos, value); } }
  public Vector2 CloseShotPos { get { return GetVector2(kCloseShotPos); } set { SetVector2(kCloseShotPos, value); } }

  public RectTransform visualArea { get { return GetRect(kVisualArea); } set { SetRect(kVisualArea, value); } }
  public RectTransform Vista { get { return GetRect(kVista); } set { SetRect(kVista, value); } }
  public RectTransform CloseShot { get { return GetRect(kCloseShot); } set { SetRect(kCloseShot, value); } }
  public RectTransform anchorsPoint { get { return GetRect(kAnchorsPoint); } set { SetRect(kAnchorsPoint, value); } }

  // A copy of the two corners; writing stores both.
  public Vector2[] WorldPosVisualArea {
    get {
      Vector2 lowerLeft, upperRight;
      MapNative.GetVisualArea(m_InstanceID, 0, out lowerLeft);
      MapNative.GetVisualArea(m_InstanceID, 1, out upperRight);
      return new[] { lowerLeft, upperRight };
    }
    set {
      if (value == null || value.Length != 2)
        throw new System.ArgumentException("WorldPosVisualArea holds two corners");
      MapNative.SetVisualArea(m_InstanceID, 0, ref value[0]);
      MapNative.SetVisualArea(m_InstanceID, 1, ref value[1]);
    }
  }
  // A copy of the durations; writing replaces them.
  public float[] times { get { return MapNative.GetTimes(m_InstanceID); } set { MapNative.SetTimes(m_InstanceID, value); } }
  public int touchNum { get { return MapNative.GetTouchNum(m_InstanceID); } set { MapNative.SetTouchNum(m_InstanceID, value); } }

  float GetFloat(int which) { return MapNative.GetFloat(m_InstanceID, which); }
  void SetFloat(int which, float value) { MapNative.SetFloat(m_InstanceID, which, value); }
  bool GetFlag(int which) { return MapNative.GetFlag(m_InstanceID, which); }
  void SetFlag(int which, bool value) { MapNative.SetFlag(m_InstanceID, which, value); }
  Vector3 GetVector3(int which) {
    Vector3 value;
    MapNative.GetVector3(m_InstanceID, which, out value);
    return value;
  }
  void SetVector3(int which, Vector3 value) { MapNative.SetVector3(m_InstanceID, which, ref value); }
  Vector2 GetVector2(int which) {
    Vector2 value;
    MapNative.GetVector2(m_InstanceID, which, out value);
    return value;
  }
  void SetVector2(int which, Vector2 value) { MapNative.SetVector2(m_InstanceID, which, ref value); }
  RectTransform GetRect(int which) { return MapNative.GetRect(m_InstanceID, which); }
  void SetRect(int which, RectTransform value) { MapNative.SetRect(m_InstanceID, which, IdOf(value)); }
}
