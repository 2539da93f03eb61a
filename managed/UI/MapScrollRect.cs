// The view of a large, zoomable map (a scroll view); hot-fix code hears the content's scale
// whenever the scale spring changes it.
using Quarle.Native;

public sealed class MapScrollRect : ScrollRect {
  public delegate void ZoomDelegate(Vector3 scale);

  MapScrollRect() {}

  public ZoomDelegate _zoomCallBack {
    get { return (ZoomDelegate)UiNative.GetZoomCallBack(m_InstanceID); }
    set { UiNative.SetZoomCallBack(m_InstanceID, value); }
  }
}
