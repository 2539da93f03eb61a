// The UI root: screens loaded from their bundles under named layer nodes, and the standard
// show and hide animations.
using System;
using Quarle.Native;

public enum EUIAnim { None = 0, FadeIn = 1, FadeOut = 2, ScaleIn = 3, ScaleOut = 4 }

public sealed class UIMgr {
  internal UIMgr() {}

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
}
