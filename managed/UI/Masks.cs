// The UI's masks. RectMask2D: the element's children are drawn only inside its rectangle
// (masks inside masks intersect). Mask: they are drawn only where the element's own graphic
// (its Image or RawImage) is opaque, and that graphic itself only while showMaskGraphic is
// set. A pointer does not hit what a mask hides.
using Quarle.Native;

public sealed class RectMask2D : Component {
  RectMask2D() {}
}

public sealed class Mask : Component {
  Mask() {}

  public bool showMaskGraphic {
    get { return MaskNative.GetShowMaskGraphic(m_InstanceID); }
    set { MaskNative.SetShowMaskGraphic(m_InstanceID, value); }
  }
}
