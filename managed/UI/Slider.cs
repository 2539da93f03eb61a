// A value between minValue and maxValue set by dragging along the control; onValueChanged
// hears every change of the value.
using Quarle.Native;

public sealed class Slider : Component {
  Slider() {}

  public float value {
    get { return EventNative.GetFloat(m_InstanceID, EventNative.kSliderValue); }
    set { EventNative.SetFloat(m_InstanceID, EventNative.kSliderValue, value); }
  }
  public float minValue {
    get { return EventNative.GetFloat(m_InstanceID, EventNative.kSliderMin); }
    set { EventNative.SetFloat(m_InstanceID, EventNative.kSliderMin, value); }
  }
  public float maxValue {
    get { return EventNative.GetFloat(m_InstanceID, EventNative.kSliderMax); }
    set { EventNative.SetFloat(m_InstanceID, EventNative.kSliderMax, value); }
  }

  public EngineEvent<float> onValueChanged {
    get { return new EngineEvent<float>(m_InstanceID, EventNative.kSliderValueChanged); }
  }
}
