// The rectangle transform of UI objects: anchors in the parent's rectangle, a pivot, a size
// delta and an anchored position; the offsets are the same placement seen as corner distances.
using Quarle.Native;

public sealed class RectTransform : Transform {
  const int kAnchorMin = 0, kAnchorMax = 1, kPivot = 2, kSizeDelta = 3, kAnchoredPosition = 4, kOffsetMin = 5,
            kOffsetMax = 6;

  RectTransform() {}

  public Vector2 anchorMin { get { return Get(kAnchorMin); } set { Set(kAnchorMin, value); } }
  public Vector2 anchorMax { get { return Get(kAnchorMax); } set { Set(kAnchorMax, value); } }
  public Vector2 pivot { get { return Get(kPivot); } set { Set(kPivot, value); } }
  public Vector2 sizeDelta { get { return Get(kSizeDelta); } set { Set(kSizeDelta, value); } }
  public Vector2 anchoredPosition { get { return Get(kAnchoredPosition); } set { Set(kAnchoredPosition, value); } }
  public Vector2 offsetMin { get { return Get(kOffsetMin); } set { Set(kOffsetMin, value); } }
  public Vector2 offsetMax { get { return Get(kOffsetMax); } set { Set(kOffsetMax, value); } }

  Vector2 Get(int which) {
    Vector2 value;
    SceneNative.GetVector2(m_InstanceID, which, out value);
    return value;
  }

  void Set(int which, Vector2 value) { SceneNative.SetVector2(m_InstanceID, which, ref value); }
}
