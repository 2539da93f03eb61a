// Tells a tap from a long press on its UI element: onDown once it has been held longer than
// longPressMinTime (0.15 s), onLongPress longer than durationThreshold (0.7 s, the click after
// it is swallowed), onUp on release or when the pointer leaves (a lifted finger does both),
// onClick for a click before the long press. A release after a last movement longer than
// moveDisCancel pixels ends the press.
using Quarle.Native;

public sealed class LongPressOrClickEventTrigger : Component {
  LongPressOrClickEventTrigger() {}

  public EngineEvent onLongPress { get { return new EngineEvent(m_InstanceID, EventNative.kPressOrClickLongPress); } }
  public EngineEvent onClick { get { return new EngineEvent(m_InstanceID, EventNative.kPressOrClickClick); } }
  public EngineEvent onDown { get { return new EngineEvent(m_InstanceID, EventNative.kPressOrClickDown); } }
  public EngineEvent onUp { get { return new EngineEvent(m_InstanceID, EventNative.kPressOrClickUp); } }

  public float durationThreshold {
    get { return FieldNative.Float(this, FieldNative.kPressOrClickDurationThreshold); }
    set { FieldNative.Float(this, FieldNative.kPressOrClickDurationThreshold, value); }
  }
  public float moveDisCancel {
    get { return FieldNative.Float(this, FieldNative.kPressOrClickMoveDisCancel); }
    set { FieldNative.Float(this, FieldNative.kPressOrClickMoveDisCancel, value); }
  }
  public float longPressMinTime {
    get { return FieldNative.Float(this, FieldNative.kPressOrClickLongPressMinTime); }
    set { FieldNative.Float(this, FieldNative.kPressOrClickLongPressMinTime, value); }
  }
  public float timePressStarted {
    get { return FieldNative.Float(this, FieldNative.kPressOrClickTimePressStarted); }
    set { FieldNative.Float(this, FieldNative.kPressOrClickTimePressStarted, value); }
  }
  // For the game's code; the trigger does not read it.
  public bool isClick {
    get { return FieldNative.Flag(this, FieldNative.kPressOrClickIsClick); }
    set { FieldNative.Flag(this, FieldNative.kPressOrClickIsClick, value); }
  }
  public bool isPointerDown {
    get { return FieldNative.Flag(this, FieldNative.kPressOrClickIsPointerDown); }
    set { FieldNative.Flag(this, FieldNative.kPressOrClickIsPointerDown, value); }
  }
  public bool longPressTriggered {
    get { return FieldNative.Flag(this, FieldNative.kPressOrClickLongPressTriggered); }
    set { FieldNative.Flag(this, FieldNative.kPressOrClickLongPressTriggered, value); }
  }
  public bool longDownTriggered {
    get { return FieldNative.Flag(this, FieldNative.kPressOrClickLongDownTriggered); }
    set { FieldNative.Flag(this, FieldNative.kPressOrClickLongDownTriggered, value); }
  }
}
