// Pointer events of any UI element as callbacks that hot-fix code assigns: click, down, enter,
// exit, up, select, update-selected and move, each called with a copy of its event data.
//   EventListener.Get(icon).onClick = e => Open(e.position);
using Quarle.Native;

public sealed class EventListener : Component {
  public delegate void PointerDataDelegate(PointerEventData eventData);
  public delegate void BaseDataDelegate(BaseEventData eventData);
  public delegate void AxisDataDelegate(AxisEventData eventData);

  const int kOnClick = 0, kOnDown = 1, kOnEnter = 2, kOnExit = 3, kOnUp = 4, kOnSelect = 5, kOnUpdateSelect = 6,
            kOnMove = 7;

  EventListener() {}

  // The element's listener, added when it has none.
  public static EventListener Get(GameObject go) {
    if (IsNull(go)) throw new System.ArgumentException("EventListener.Get: the object is null or destroyed");
    return UiNative.GetEventListener(go.GetInstanceID());
  }

  // The listener of the element that carries component.
  public static EventListener Get(Component component) {
    if (IsNull(component)) throw new System.ArgumentException("EventListener.Get: the component is null or destroyed");
    return Get(component.gameObject);
  }

  public PointerDataDelegate onClick { get { return (PointerDataDelegate)Get(kOnClick); } set { Set(kOnClick, value); } }
  public PointerDataDelegate onDown { get { return (PointerDataDelegate)Get(kOnDown); } set { Set(kOnDown, value); } }
  public PointerDataDelegate onEnter { get { return (PointerDataDelegate)Get(kOnEnter); } set { Set(kOnEnter, value); } }
  public PointerDataDelegate onExit { get { return (PointerDataDelegate)Get(kOnExit); } set { Set(kOnExit, value); } }
  public PointerDataDelegate onUp { get { return (PointerDataDelegate)Get(kOnUp); } set { Set(kOnUp, value); } }
  public BaseDataDelegate onSelect { get { return (BaseDataDelegate)Get(kOnSelect); } set { Set(kOnSelect, value); } }
  public BaseDataDelegate onUpdateSelect {
    get { return (BaseDataDelegate)Get(kOnUpdateSelect); }
    set { Set(kOnUpdateSelect, value); }
  }
  public AxisDataDelegate onMove { get { return (AxisDataDelegate)Get(kOnMove); } set { Set(kOnMove, value); } }

  System.Delegate Get(int which) { return UiNative.GetCallback(m_InstanceID, which); }
  void Set(int which, System.Delegate value) { UiNative.SetCallback(m_InstanceID, which, value); }
}
