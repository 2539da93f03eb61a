// A snapshot of one UI element's rectangle, to switch a screen between layouts: taken from the
// element, applied back later. An element without a rectangle logs an error on refresh and
// keeps the old values; applying to it does nothing.
using Quarle.Native;

public sealed class RectInfo {
  // The values as they cross to native code: anchored position (x, y, z), anchor max, anchor
  // min, size delta, pivot.
  internal const int kValues = 11;

  public GameObject obj;
  public Vector3 anchoredPosition;
  public Vector2 anchorMax;
  public Vector2 anchorMin;
  public Vector2 sizeDelta;
  public Vector2 pivot;
  public bool IsShow;

  public RectInfo(GameObject obj) {
    this.obj = obj;
    RefreshTramsform();
  }

  internal RectInfo(GameObject obj, float[] values, int at, bool isShow) {
    this.obj = obj;
    Load(values, at);
    IsShow = isShow;
  }

  public void RefreshTramsform() {
    float[] values = new float[kValues];
    Store(values, 0);
    OutletNative.RefreshRect(Object.IdOf(obj), values);
    Load(values, 0);
  }

  public void ApplyRectTramsform() {
    float[] values = new float[kValues];
    Store(values, 0);
    OutletNative.ApplyRect(Object.IdOf(obj), values);
  }

  internal void Store(float[] v, int at) {
    v[at] = anchoredPosition.x; v[at + 1] = anchoredPosition.y; v[at + 2] = anchoredPosition.z;
    v[at + 3] = anchorMax.x; v[at + 4] = anchorMax.y;
    v[at + 5] = anchorMin.x; v[at + 6] = anchorMin.y;
    v[at + 7] = sizeDelta.x; v[at + 8] = sizeDelta.y;
    v[at + 9] = pivot.x; v[at + 10] = pivot.y;
  }

  void Load(float[] v, int at) {
    anchoredPosition = new Vector3(v[at], v[at + 1], v[at + 2]);
    anchorMax = new Vector2(v[at + 3], v[at + 4]);
    anchorMin = new Vector2(v[at + 5], v[at + 6]);
    sizeDelta = new Vector2(v[at + 7], v[at + 8]);
    pivot = new Vector2(v[at + 9], v[at + 10]);
  }
}
