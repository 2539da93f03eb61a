// The root of a UI: graphics below a canvas are drawn, and hit by pointers, through it. A
// root canvas in a screen-space mode covers the screen (overlay) or its camera's view.
using Quarle.Native;

public enum RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 }

public sealed class Canvas : Component {
  const int kPlaneDistance = 0, kScaleFactor = 1;

  Canvas() {}

  public RenderMode renderMode {
    get { return (RenderMode)CameraNative.GetRenderMode(m_InstanceID); }
    set { CameraNative.SetRenderMode(m_InstanceID, (int)value); }
  }
  // The camera of a screen-space-camera or world canvas; null for none.
  public Camera worldCamera {
    get { return CameraNative.GetWorldCamera(m_InstanceID); }
    set { CameraNative.SetWorldCamera(m_InstanceID, IdOf(value)); }
  }
  public float planeDistance {
    get { return CameraNative.GetCanvasFloat(m_InstanceID, kPlaneDistance); }
    set { CameraNative.SetCanvasFloat(m_InstanceID, kPlaneDistance, value); }
  }
  // A nested canvas answers its root's factor.
  public float scaleFactor {
    get { return CameraNative.GetCanvasFloat(m_InstanceID, kScaleFactor); }
    set { CameraNative.SetCanvasFloat(m_InstanceID, kScaleFactor, value); }
  }
  public int sortingOrder {
    get { return CameraNative.GetSortingOrder(m_InstanceID); }
    set { CameraNative.SetSortingOrder(m_InstanceID, value); }
  }
  public string sortingLayerName {
    get { return CameraNative.GetSortingLayerName(m_InstanceID); }
    set { CameraNative.SetSortingLayerName(m_InstanceID, value); }
  }
  public bool overrideSorting {
    get { return CameraNative.GetOverrideSorting(m_InstanceID); }
    set { CameraNative.SetOverrideSorting(m_InstanceID, value); }
  }
  // No enabled canvas above this one.
  public bool isRootCanvas { get { return CameraNative.IsRootCanvas(m_InstanceID); } }
  public Canvas rootCanvas { get { return CameraNative.GetRootCanvas(m_InstanceID); } }

  // Lays out every canvas now, so that geometry read right after a change is current.
  public static void ForceUpdateCanvases() { CameraNative.ForceUpdateCanvases(); }
}
