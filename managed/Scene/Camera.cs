// A camera: what part of the world the screen shows. Screen points are in pixels from the
// bottom-left corner, with z the distance in front of the camera; viewport points are
// fractions of the camera's view.
using Quarle.Native;

public sealed class Camera : Component {
  const int kOrthographicSize = 0, kFieldOfView = 1, kDepth = 2, kNearClipPlane = 3, kFarClipPlane = 4;
  const int kWorldToScreen = 0, kScreenToWorld = 1, kWorldToViewport = 2, kViewportToWorld = 3, kScreenToViewport = 4;

  Camera() {}

  // The first enabled camera marked as the main one, or null.
  public static Camera main { get { return CameraNative.MainCamera(); } }

  public bool orthographic {
    get { return CameraNative.GetOrthographic(m_InstanceID); }
    set { CameraNative.SetOrthographic(m_InstanceID, value); }
  }
  // Half the view's height in world units (orthographic cameras).
  public float orthographicSize {
    get { return CameraNative.GetFloat(m_InstanceID, kOrthographicSize); }
    set { CameraNative.SetFloat(m_InstanceID, kOrthographicSize, value); }
  }
  // The vertical view angle in degrees (perspective cameras).
  public float fieldOfView {
    get { return CameraNative.GetFloat(m_InstanceID, kFieldOfView); }
    set { CameraNative.SetFloat(m_InstanceID, kFieldOfView, value); }
  }
  // Drawing order among cameras: a higher depth draws later, on top.
  public float depth {
    get { return CameraNative.GetFloat(m_InstanceID, kDepth); }
    set { CameraNative.SetFloat(m_InstanceID, kDepth, value); }
  }
  public float nearClipPlane {
    get { return CameraNative.GetFloat(m_InstanceID, kNearClipPlane); }
    set { CameraNative.SetFloat(m_InstanceID, kNearClipPlane, value); }
  }
  public float farClipPlane {
    get { return CameraNative.GetFloat(m_InstanceID, kFarClipPlane); }
    set { CameraNative.SetFloat(m_InstanceID, kFarClipPlane, value); }
  }

  public int pixelWidth { get { return CameraNative.GetPixelSize(m_InstanceID, 0); } }
  public int pixelHeight { get { return CameraNative.GetPixelSize(m_InstanceID, 1); } }
  public float aspect { get { return (float)pixelWidth / pixelHeight; } }

  public Vector3 WorldToScreenPoint(Vector3 position) { return Convert(kWorldToScreen, position); }
  public Vector3 ScreenToWorldPoint(Vector3 position) { return Convert(kScreenToWorld, position); }
  public Vector3 WorldToViewportPoint(Vector3 position) { return Convert(kWorldToViewport, position); }
  public Vector3 ViewportToWorldPoint(Vector3 position) { return Convert(kViewportToWorld, position); }
  public Vector3 ScreenToViewportPoint(Vector3 position) { return Convert(kScreenToViewport, position); }

  Vector3 Convert(int which, Vector3 position) {
    Vector3 result;
    CameraNative.ConvertPoint(m_InstanceID, which, ref position, out result);
    return result;
  }
}
