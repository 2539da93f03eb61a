// A camera of the scene. Camera.main is the first enabled camera marked main (the sample's UI
// camera), null when there is none; screen points are pixels from the bottom-left corner with
// z the distance in front of the camera, viewport points fractions of the view.
using Quarle.Native;

public sealed class Camera : Component {
  Camera() {}

  public static Camera main { get { return EngineUiNative.MainCamera(); } }

  public Vector3 ScreenToWorldPoint(Vector3 position) { return Convert(EngineUiNative.kScreenToWorld, position); }
  public Vector3 WorldToScreenPoint(Vector3 position) { return Convert(EngineUiNative.kWorldToScreen, position); }
  public Vector3 ScreenToViewportPoint(Vector3 position) { return Convert(EngineUiNative.kScreenToViewport, position); }
  public Vector3 WorldToViewportPoint(Vector3 position) { return Convert(EngineUiNative.kWorldToViewport, position); }
  public Vector3 ViewportToWorldPoint(Vector3 position) { return Convert(EngineUiNative.kViewportToWorld, position); }

  Vector3 Convert(int which, Vector3 from) {
    Vector3 to;
    EngineUiNative.ConvertPoint(m_InstanceID, which, ref from, out to);
    return to;
  }
}
