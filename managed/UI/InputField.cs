// A one-line text entry: onValueChanged hears every change of its text, onEndEdit the text
// when the edit ends.
using Quarle.Native;

public sealed class InputField : Component {
  InputField() {}

  public string text { get { return EngineUiNative.GetInputText(m_InstanceID); } set { EngineUiNative.SetInputText(m_InstanceID, value); } }

  public EngineEvent<string> onValueChanged {
    get { return new EngineEvent<string>(m_InstanceID, EventNative.kInputValueChanged); }
  }
  public EngineEvent<string> onEndEdit { get { return new EngineEvent<string>(m_InstanceID, EventNative.kInputEndEdit); } }
}
