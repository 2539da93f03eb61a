// The parameters of an object's animation state machine ("Move", "Speed", ...). A parameter
// never set reads as 0, 0.0 or false.
using Quarle.Native;

public sealed class Animator : Component {
  Animator() {}

  public int GetInteger(string name) { return RendererNative.GetInteger(m_InstanceID, name); }
  public void SetInteger(string name, int value) { RendererNative.SetInteger(m_InstanceID, name, value); }
  public float GetFloat(string name) { return RendererNative.GetFloat(m_InstanceID, name); }
  public void SetFloat(string name, float value) { RendererNative.SetFloat(m_InstanceID, name, value); }
  public bool GetBool(string name) { return RendererNative.GetBool(m_InstanceID, name); }
  public void SetBool(string name, bool value) { RendererNative.SetBool(m_InstanceID, name, value); }
  public void SetTrigger(string name) { RendererNative.SetTrigger(m_InstanceID, name, true); }
  public void ResetTrigger(string name) { RendererNative.SetTrigger(m_InstanceID, name, false); }
}
