// An event of an engine component (Button.onClick, Slider.onValueChanged, ...), or one that
// hot-fix code makes itself (new EngineEvent<int>(), for its own screens' numbers, flags and
// selections). Listeners are called in the order they were added, whether the event is raised
// by the engine (a click) or by Invoke; a listener removed while the event runs is not called
// any more in that run, one added waits for the next. A component's listeners live on the
// native component, so two of these objects for the same component and event are the same
// list; one made by hot-fix code holds its own. A listener that throws is logged with its stack
// trace and the others still run.
using System;
using System.Collections.Generic;
using Quarle.Native;

public class EngineEvent {
  readonly EventListeners m_Listeners;

  public EngineEvent() { m_Listeners = new EventListeners(); }
  internal EngineEvent(int owner, int which) { m_Listeners = new EventListeners(owner, which); }

  public void AddListener(EngineAction call) { m_Listeners.Add(call); }
  // Removes the first listener equal to `call` (the same method on the same object).
  public void RemoveListener(EngineAction call) { m_Listeners.Remove(call); }
  public void RemoveAllListeners() { m_Listeners.Clear(); }
  public int listenerCount { get { return m_Listeners.Count; } }
  public void Invoke() { m_Listeners.Invoke(null, call => ((EngineAction)call)()); }
}

public class EngineEvent<T0> {
  readonly EventListeners m_Listeners;

  public EngineEvent() { m_Listeners = new EventListeners(); }
  internal EngineEvent(int owner, int which) { m_Listeners = new EventListeners(owner, which); }

  public void AddListener(EngineAction<T0> call) { m_Listeners.Add(call); }
  public void RemoveListener(EngineAction<T0> call) { m_Listeners.Remove(call); }
  public void RemoveAllListeners() { m_Listeners.Clear(); }
  public int listenerCount { get { return m_Listeners.Count; } }
  public void Invoke(T0 arg0) { m_Listeners.Invoke(arg0, call => ((EngineAction<T0>)call)(arg0)); }
}

// The listeners of one event: on a native component's event (owner, which), or held here for an
// event hot-fix code made, each with the id of its adding.
internal sealed class EventListeners {
  readonly int m_Owner, m_Which;
  readonly List<KeyValuePair<int, Delegate>> m_Own;
  int m_NextId = 1;

  internal EventListeners() { m_Own = new List<KeyValuePair<int, Delegate>>(); }
  internal EventListeners(int owner, int which) {
    m_Owner = owner;
    m_Which = which;
  }

  internal int Count { get { return m_Own != null ? m_Own.Count : EventNative.ListenerCount(m_Owner, m_Which); } }

  internal void Add(Delegate call) {
    if (m_Own == null) {
      EventNative.AddListener(m_Owner, m_Which, call);
      return;
    }
    if (call == null) throw new ArgumentNullException("call", "AddListener: no listener");
    m_Own.Add(new KeyValuePair<int, Delegate>(m_NextId++, call));
  }
  internal void Remove(Delegate call) {
    if (m_Own == null) {
      EventNative.RemoveListener(m_Owner, m_Which, call);
      return;
    }
    int at = m_Own.FindIndex(entry => entry.Value.Equals(call));
    if (at >= 0) m_Own.RemoveAt(at);
  }
  internal void Clear() {
    if (m_Own == null) EventNative.RemoveAllListeners(m_Owner, m_Which);
    else m_Own.Clear();
  }

  // argument: what the native event passes on (boxed); call: one listener called with it here.
  internal void Invoke(object argument, Action<Delegate> call) {
    if (m_Own == null) {
      EventNative.Invoke(m_Owner, m_Which, argument);
      return;
    }
    foreach (KeyValuePair<int, Delegate> entry in m_Own.ToArray()) {
      int id = entry.Key;
      if (!m_Own.Exists(e => e.Key == id)) continue;
      try {
        call(entry.Value);
      } catch (Exception e) {
        CLog.Error("an event listener failed: " + e.Message + "\n" + e.StackTrace);
      }
    }
  }
}
