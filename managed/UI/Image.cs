// A UI image. Its raycast filter tells whether a screen point seen through eventCamera (null:
// none) hits it; the polygon images test their polygon collider instead of the rectangle.
using Quarle.Native;

public class Image : Graphic {
  internal Image() {}

  public bool IsRaycastLocationValid(Vector2 screenPoint, Camera eventCamera) {
    return EngineUiNative.IsRaycastLocationValid(m_InstanceID, ref screenPoint, IdOf(eventCamera));
  }
}
