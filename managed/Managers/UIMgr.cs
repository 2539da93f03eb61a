// The UI root: screens loaded from their bundles under named layer nodes, and the standard
// show and hide animations.
using System;
using Quarle.Native;

public enum EUIAnim { None = 0, FadeIn = 1, FadeOut = 2, ScaleIn = 3, ScaleOut = 4 }

public sealed class UIMgr {
  internal UIMgr() {}

  // Binds the canvas of "UICanvas", its adaptation and its camera, and keeps the canvas
  // across scene loads (the start-up does this once).
  public void Initialize() { ManagerNative.UIInitialize(); }

  // Loads the UI root "UI/UIRoot" under the canvas, stretched over it, records its layer
  // nodes (descendants named "UI...") and pads them (the start-up does this once).
  public CTask InitializeUIRoot() {
    ulong id;
    IntPtr task = ManagerNative.UIInitializeUIRoot(out id);
    return new CTask(task, id);
  }

  // Loads the template "UI/" + uiPath, waits a frame and attaches the copy under the node,
  // stretched over it. The template's bundle stays loaded until the caller unloads it.
  public CTask<GameObject> LoadUI(string uiPath, string uiNode) {
    ulong id;
    IntPtr task = ManagerNative.LoadUI(uiPath, uiNode, out id);
    return new CTask<GameObject>(task, id);
  }

  // The layer node of that name, or the root (with an error line) when there is none.
  public RectTransform GetUINode(string node) { return ManagerNative.GetUINode(node); }

  public CTask UIAnim(GameObject target, EUIAnim anim) {
    ulong id;
    IntPtr task = ManagerNative.UIAnim(Object.IdOf(target), (int)anim, out id);
    return new CTask(task, id);
  }

  public void RefreshLang() { ManagerNative.RefreshLang(); }
  public void SetUIBgPadding(RectTransform rect) { ManagerNative.SetUIBgPadding(Object.IdOf(rect)); }
  public RectTransform UIRoot { get { return ManagerNative.GetUIRoot(); } }

  const int kCanvas = 0, kCanvasAdaptive = 1, kUICamera = 2;
  // The canvas of "UICanvas", its adaptation component (the cutout heights) and its world
  // camera; null when missing or destroyed.
  public Canvas canvas { get { return ManagerNative.GetUIComponent(kCanvas) as Canvas; } }
  public CanvasAdaptive canvasAdaptive { get { return ManagerNative.GetUIComponent(kCanvasAdaptive) as CanvasAdaptive; } }
  public Camera UICamera { get { return ManagerNative.GetUIComponent(kUICamera) as Camera; } }

  // Every layer node keeps clear of the top cutout and of the bottom inset.
  public void SetNodePadding() { ManagerNative.SetNodePadding(); }
}

public enum EAdaptiveType { None = 0, FullBackground = 1, Top = 2, Botton = 3, Center = 4, Top100 = 5 }

// Keeps one UI element clear of the display cutout, by its type set in the editor.
public sealed class UIAdaptive : Component {
  UIAdaptive() {}

  // Takes effect at the next Reset.
  public EAdaptiveType AdaptiveType {
    get { return (EAdaptiveType)ManagerNative.UIAdaptiveValue(m_InstanceID, 0); }
    set { ManagerNative.SetUIAdaptiveType(m_InstanceID, (int)value); }
  }
  // The top inset at the last Reset.
  public int lastCutoutsHeight { get { return ManagerNative.UIAdaptiveValue(m_InstanceID, 1); } }

  // Applies the current cutout heights to the placement recorded when the element was made.
  public void Reset() { ManagerNative.UIAdaptiveReset(m_InstanceID); }
}

// Gives a screen element with its own canvas a sorting layer and order.
public sealed class LayerManager : Component {
  LayerManager() {}

  // The sorting order added to the base layer (or the order itself with a custom layer).
  public int layer {
    get { return ManagerNative.LayerManagerValue(m_InstanceID, 0); }
    set { ManagerNative.SetLayerManagerValue(m_InstanceID, 0, value); }
  }
  public bool rayCaster {
    get { return ManagerNative.LayerManagerValue(m_InstanceID, 1) != 0; }
    set { ManagerNative.SetLayerManagerValue(m_InstanceID, 1, value ? 1 : 0); }
  }
  public bool customLayer {
    get { return ManagerNative.LayerManagerValue(m_InstanceID, 2) != 0; }
    set { ManagerNative.SetLayerManagerValue(m_InstanceID, 2, value ? 1 : 0); }
  }
  public string sortingLayer {
    get { return ManagerNative.LayerManagerSortingLayer(m_InstanceID); }
    set { ManagerNative.SetLayerManagerSortingLayer(m_InstanceID, value); }
  }
  // The canvas of the element, taken whenever the component is enabled.
  public Canvas canvas { get { return GetComponent<Canvas>(); } }

  // The sorting layer named UINode at order baselayer + the element's layer, or the element's
  // own layer and order when it has a custom one.
  public void SetLayer(string UINode, int baselayer) { ManagerNative.LayerManagerSetLayer(m_InstanceID, UINode, baselayer); }
}
