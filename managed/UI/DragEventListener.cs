// Drag, drop and click of a UI element as callbacks, with a value of the caller's choice for
// them to read (arg). The click that ends a drag still in progress is not passed on.
//   var l = DragEventListener.Get(card, slot);
//   l.onEndDrag = e => Drop((int)l.arg, e.position);
using Quarle.Native;

public sealed class DragEventListener : Component {
  const int kOnDrag = 0, kOnBeginDrag = 1, kOnEndDrag = 2, kOnDrop = 3, kOnClick = 4;

  DragEventListener() {}

  // The element's listener (added when it has none), its arg replaced by arg on every call.
  public static DragEventListener Get(GameObject go, object arg) {
    if (IsNull(go)) throw new System.ArgumentException("DragEventListener.Get: the object is null or destroyed");
    return TriggerNative.GetDragEventListener(go.GetInstanceID(), arg);
  }

  public object arg { get { return TriggerNative.GetArg(m_InstanceID); } set { TriggerNative.SetArg(m_InstanceID, value); } }
  public bool isDrangTriggered {
    get { return FieldNative.Flag(this, FieldNative.kDragIsDrangTriggered); }
    set { FieldNative.Flag(this, FieldNative.kDragIsDrangTriggered, value); }
  }

  public EventListener.PointerDataDelegate onDrag { get { return Get(kOnDrag); } set { Set(kOnDrag, value); } }
  public EventListener.PointerDataDelegate onBeginDrag { get { return Get(kOnBeginDrag); } set { Set(kOnBeginDrag, value); } }
  public EventListener.PointerDataDelegate onEndDrag { get { return Get(kOnEndDrag); } set { Set(kOnEndDrag, value); } }
  public EventListener.PointerDataDelegate onDrop { get { return Get(kOnDrop); } set { Set(kOnDrop, value); } }
  public EventListener.PointerDataDelegate onClick { get { return Get(kOnClick); } set { Set(kOnClick, value); } }

  EventListener.PointerDataDelegate Get(int which) {
    return (EventListener.PointerDataDelegate)TriggerNative.GetDragCallback(m_InstanceID, which);
  }
  void Set(int which, EventListener.PointerDataDelegate value) { TriggerNative.SetDragCallback(m_InstanceID, which, value); }
}
