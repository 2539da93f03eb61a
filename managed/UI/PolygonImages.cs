// Images that draw nothing and take a click only inside the polygon collider of their element
// (areaPolygon, found on first use): UIPolygonImage tests the point in the event camera's
// viewport (0..1 across the view), NonRectangularButtonImage the world point under it; without
// an event camera both test the screen point itself.
using Quarle.Native;

public sealed class UIPolygonImage : Image {
  UIPolygonImage() {}

  public PolygonCollider2D areaPolygon { get { return SceneWidgetNative.GetAreaPolygon(m_InstanceID); } }
}

public sealed class NonRectangularButtonImage : Image {
  NonRectangularButtonImage() {}

  public PolygonCollider2D areaPolygon { get { return SceneWidgetNative.GetAreaPolygon(m_InstanceID); } }
}
