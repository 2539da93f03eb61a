// The engine's canvas scaler (a root canvas's scale for a design resolution: match 0 follows
// the reference width, 1 its height) and aspect-ratio fitter, as the screen adaptation sets
// them (CanvasAdaptive.canvas and aspect).
using Quarle.Native;

public enum AspectMode { None = 0, WidthControlsHeight = 1, HeightControlsWidth = 2, FitInParent = 3, EnvelopeParent = 4 }

public sealed class CanvasScaler : Component {
  CanvasScaler() {}

  public float matchWidthOrHeight {
    get { return EngineUiNative.GetScalerValue(m_InstanceID, EngineUiNative.kMatchWidthOrHeight); }
    set { EngineUiNative.SetMatchWidthOrHeight(m_InstanceID, value); }
  }
  public Vector2 referenceResolution {
    get {
      Vector2 value;
      EngineUiNative.GetReferenceResolution(m_InstanceID, out value);
      return value;
    }
    set { EngineUiNative.SetReferenceResolution(m_InstanceID, ref value); }
  }
  public float scaleFactor { get { return EngineUiNative.GetScalerValue(m_InstanceID, EngineUiNative.kScaleFactor); } }
}

public sealed class AspectRatioFitter : Component {
  AspectRatioFitter() {}

  public AspectMode aspectMode {
    get { return (AspectMode)EngineUiNative.GetAspectMode(m_InstanceID); }
    set { EngineUiNative.SetAspectMode(m_InstanceID, (int)value); }
  }
  public float aspectRatio {
    get { return EngineUiNative.GetAspectRatio(m_InstanceID); }
    set { EngineUiNative.SetAspectRatio(m_InstanceID, value); }
  }
}
