// A text element that shows the game's language text for its key, as the hot-fix code's
// GetLang(key, -1) answers it: a new Key fetches and shows its text (the same key does
// nothing), Refresh fetches it again. Value is what the text element shows ("" without one).
using Quarle.Native;

public sealed class UILangText : Component {
  UILangText() {}

  public string Key { get { return TextNative.GetLangKey(m_InstanceID); } set { TextNative.SetLangKey(m_InstanceID, value); } }
  public string Value {
    get { return TextNative.GetLangValue(m_InstanceID); }
    set { TextNative.SetLangValue(m_InstanceID, value); }
  }

  public void Refresh() { TextNative.RefreshLang(m_InstanceID); }

  // The key as a field: a new one is stored without fetching its string (until Refresh).
  public string key {
    get { return Key; }
    set { EffectNative.SetKeyField(m_InstanceID, value); }
  }
  // The text element it fills; the one on the same element once it starts.
  public Text textTarget {
    get { return EffectNative.GetTextTarget(m_InstanceID); }
    set { EffectNative.SetTextTarget(m_InstanceID, IdOf(value)); }
  }
}
