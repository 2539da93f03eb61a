// An event of an engine component (Button.onClick, Slider.onValueChanged, ...): listeners are
// called in the order they were added, whether the event is raised by the engine (a click) or
// by Invoke. The listeners live on the native component; these objects only name the event,
// so two of them for the same component and event are the same list. A listener that throws
// is logged with its stack trace and the others still run.
using Quarle.Native;

public class EngineEvent {
  readonly int m_Owner, m_Which;

  internal EngineEvent(int owner, int which) {
    m_Owner = owner;
    m_Which = which;
  }

  public void AddListener(EngineAction call) { EventNative.AddListener(m_Owner, m_Which, call); }
  // Removes the first listener equal to `call` (the same method on the same object).
  public void RemoveListener(EngineAction call) { EventNative.RemoveListener(m_Owner, m_Which, call); }
  public void RemoveAllListeners() { EventNative.RemoveAllListeners(m_Owner, m_Which); }
  public int listenerCount { get { return EventNative.ListenerCount(m_Owner, m_Which); } }
  public void Invoke() { EventNative.Invoke(m_Owner, m_Which, null); }
}

public class EngineEvent<T0> {
  readonly int m_Owner, m_Which;

  internal EngineEvent(int owner, int which) {
    m_Owner = owner;
    m_Which = which;
  }

  public void AddListener(EngineAction<T0> call) { EventNative.AddListener(m_Owner, m_Which, call); }
  public void RemoveListener(EngineAction<T0> call) { EventNative.RemoveListener(m_Owner, m_Which, call); }
  public void RemoveAllListeners() { EventNative.RemoveAllListeners(m_Owner, m_Which); }
  public int listenerCount { get { return EventNative.ListenerCount(m_Owner, m_Which); } }
  public void Invoke(T0 arg0) { EventNative.Invoke(m_Owner, m_Which, arg0); }
}
