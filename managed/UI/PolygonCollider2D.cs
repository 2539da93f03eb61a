// A flat collider: a polygon in the x-y plane of its object. points is a copy; writing it
// replaces the polygon.
using Quarle.Native;

public sealed class PolygonCollider2D : Component {
  PolygonCollider2D() {}

  public Vector2[] points {
    get { return EngineUiNative.GetPoints(m_InstanceID); }
    set { EngineUiNative.SetPoints(m_InstanceID, value); }
  }
}
