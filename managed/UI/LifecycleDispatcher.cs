// An element's enable, disable and destroy events, and the named events raised by Dispatch,
// handed to callbacks that hot-fix code sets. A copy of the element starts without them.
using Quarle.Native;

public sealed class LifecycleDispatcher : Component {
  // Selectors shared with hotfix/ui_natives.cpp.
  const int kOnEnable = 0, kOnDisable = 1, kOnDestroy = 2, kOnEvent = 3;

  LifecycleDispatcher() {}

  public EngineAction onEnableEvent { get { return (EngineAction)Get(kOnEnable); } set { Set(kOnEnable, value); } }
  public EngineAction onDisableEvent { get { return (EngineAction)Get(kOnDisable); } set { Set(kOnDisable, value); } }
  public EngineAction onDestroyEvent { get { return (EngineAction)Get(kOnDestroy); } set { Set(kOnDestroy, value); } }
  public EngineAction<string> onEvent {
    get { return (EngineAction<string>)Get(kOnEvent); }
    set { Set(kOnEvent, value); }
  }

  // onEvent with eventName, when set.
  public void Dispatch(string eventName) { UiNative.Dispatch(m_InstanceID, eventName); }

  System.Delegate Get(int which) { return UiNative.GetLifecycleCallback(m_InstanceID, which); }
  void Set(int which, System.Delegate value) { UiNative.SetLifecycleCallback(m_InstanceID, which, value); }
}
