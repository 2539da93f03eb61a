// Keeps the alpha of the "<color=#RRGGBBAA>" tags of a rich text equal to the text's own
// alpha, so a fading text fades its coloured words too: each time the text's vertices become
// dirty (a new colour, say) every tag's alpha pair becomes the text's alpha as two lower-case
// hex digits (0.5 -> "7f"). Txt is the text it follows, taken from the same element when it
// is enabled without one.
using System.Text.RegularExpressions;
using Quarle.Native;

public sealed class RichTextAlphaUpdater : Component {
  public const int ColorMax = 255;
  public static readonly Regex RichColorReg = new Regex("<color=#([a-f0-9]{8})>", RegexOptions.IgnoreCase);

  RichTextAlphaUpdater() {}

  public Text Txt {
    get { return EffectNative.GetTxt(m_InstanceID); }
    set { EffectNative.SetTxt(m_InstanceID, IdOf(value)); }
  }
}
