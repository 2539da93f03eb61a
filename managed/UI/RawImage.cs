// A texture drawn over a UI rectangle; uvRect is the part of the texture shown (offsetting it
// scrolls a repeating texture).
using Quarle.Native;

public sealed class RawImage : Graphic {
  RawImage() {}

  public Rect uvRect {
    get {
      Rect value;
      EngineUiNative.GetUVRect(m_InstanceID, out value);
      return value;
    }
    set { EngineUiNative.SetUVRect(m_InstanceID, ref value); }
  }
}
