// Colours every glyph of a text in two bands, split at half its height: colorTop down to
// colorCenter, then colorCenter down to colorBottom (twelve vertices a glyph instead of six).
// With MultiplyTextColor each colour is multiplied with the text's own. New values show at
// the text's next rebuild, which setting them asks for.
using Quarle.Native;

public sealed class TextVerticalGradientThreeColor : Component {
  TextVerticalGradientThreeColor() {}

  public Color colorTop { get { return Get(EffectNative.kThreeTop); } set { Set(EffectNative.kThreeTop, value); } }
  public Color colorCenter {
    get { return Get(EffectNative.kThreeCenter); }
    set { Set(EffectNative.kThreeCenter, value); }
  }
  public Color colorBottom {
    get { return Get(EffectNative.kThreeBottom); }
    set { Set(EffectNative.kThreeBottom, value); }
  }
  public bool MultiplyTextColor {
    get { return EffectNative.GetMultiplyTextColor(m_InstanceID); }
    set { EffectNative.SetMultiplyTextColor(m_InstanceID, value); }
  }

  // Per channel (x * y) >> 8: a division by 256, so white times white is 254.
  public static Color32 Multiply(Color32 a, Color32 b) {
    Color32 product;
    EffectNative.Multiply(ref a, ref b, out product);
    return product;
  }

  Color Get(int which) {
    Color value;
    EffectNative.GetEffectColor(m_InstanceID, which, out value);
    return value;
  }
  void Set(int which, Color value) { EffectNative.SetEffectColor(m_InstanceID, which, ref value); }
}
