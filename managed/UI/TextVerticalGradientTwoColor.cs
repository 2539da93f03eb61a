// Colours every glyph of a text from its top edge (colorTop) to its bottom edge
// (colorBottom). New colours show at the text's next rebuild, which setting them asks for.
using Quarle.Native;

public sealed class TextVerticalGradientTwoColor : Component {
  TextVerticalGradientTwoColor() {}

  public Color colorTop { get { return Get(EffectNative.kTwoTop); } set { Set(EffectNative.kTwoTop, value); } }
  public Color colorBottom { get { return Get(EffectNative.kTwoBottom); } set { Set(EffectNative.kTwoBottom, value); } }

  Color Get(int which) {
    Color value;
    EffectNative.GetEffectColor(m_InstanceID, which, out value);
    return value;
  }
  void Set(int which, Color value) { EffectNative.SetEffectColor(m_InstanceID, which, ref value); }
}
