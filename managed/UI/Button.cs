// A control that runs its onClick listeners when it is clicked while active and interactable.
using Quarle.Native;

public sealed class Button : Component {
  Button() {}

  public EngineEvent onClick { get { return new EngineEvent(m_InstanceID, EventNative.kButtonClick); } }
}
