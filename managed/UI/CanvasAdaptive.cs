// The UI canvas's fit of the 9:16 design to the screen, and the display cutout it measured:
// CutoutsHeight is the tallest cutout seen (at most 100 pixels), CutoutsBottonHeight the
// margin kept at the bottom edge, HightScale the vertical stretch on screens narrower than
// 9:16. Hot-fix code may overwrite them; the UI root reads them when it pads its nodes.
using Quarle.Native;

public sealed class CanvasAdaptive : Component {
  CanvasAdaptive() {}

  // The canvas scaler of the same element (its width/height match is set here) and its
  // aspect-ratio fitter (mode and ratio).
  public CanvasScaler canvas {
    get { return (CanvasScaler)FieldNative.Ref(this, FieldNative.kAdaptiveCanvas); }
    set { FieldNative.Ref(this, FieldNative.kAdaptiveCanvas, value); }
  }
  public AspectRatioFitter aspect {
    get { return (AspectRatioFitter)FieldNative.Ref(this, FieldNative.kAdaptiveAspect); }
    set { FieldNative.Ref(this, FieldNative.kAdaptiveAspect, value); }
  }

  public float HightScale {
    get { return CanvasNative.GetHightScale(m_InstanceID); }
    set { CanvasNative.SetHightScale(m_InstanceID, value); }
  }
  public int CutoutsHeight {
    get { return CanvasNative.GetCutoutsHeight(m_InstanceID); }
    set { CanvasNative.SetCutoutsHeight(m_InstanceID, value); }
  }
  public int CutoutsBottonHeight {
    get { return CanvasNative.GetCutoutsBottonHeight(m_InstanceID); }
    set { CanvasNative.SetCutoutsBottonHeight(m_InstanceID, value); }
  }

  // Measures the cutouts again (padding the UI root's nodes once it exists) and fits the
  // canvas to the screen's aspect.
  public void Adaptive() { CanvasNative.Adaptive(m_InstanceID); }
}
