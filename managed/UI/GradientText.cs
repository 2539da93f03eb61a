// Colours a graphic with a vertical gradient over its whole height: bottomColor at its lowest
// vertex, topColor at its highest, channels truncated to bytes in between. New colours show
// at the graphic's next rebuild, which setting them asks for.
using Quarle.Native;

public sealed class GradientText : Component {
  GradientText() {}

  public Color32 topColor { get { return Get(EffectNative.kTopColor); } set { Set(EffectNative.kTopColor, value); } }
  public Color32 bottomColor {
    get { return Get(EffectNative.kBottomColor); }
    set { Set(EffectNative.kBottomColor, value); }
  }

  Color32 Get(int which) {
    Color32 value;
    EffectNative.GetColor32(m_InstanceID, which, out value);
    return value;
  }
  void Set(int which, Color32 value) { EffectNative.SetColor32(m_InstanceID, which, ref value); }
}
