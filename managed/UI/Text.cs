// A text drawn in its rectangle: the string (rich text tags applied) and its size in points.
// A change shows on the next frame.
using Quarle.Native;

public sealed class Text : Graphic {
  Text() {}

  public string text {
    get { return GraphicNative.GetText(m_InstanceID); }
    set { GraphicNative.SetText(m_InstanceID, value); }
  }
  public int fontSize {
    get { return GraphicNative.GetFontSize(m_InstanceID); }
    set { GraphicNative.SetFontSize(m_InstanceID, value); }
  }
}
