// Raises onLongPress once when its UI element is held longer than durationThreshold seconds
// (0.7); a release after a last movement longer than moveDisCancel pixels (10) ends the press.
//   marker.GetComponent<LongPressEventTrigger>().onLongPress.AddListener(ShowDetails);
using Quarle.Native;

public sealed class LongPressEventTrigger : Component {
  LongPressEventTrigger() {}

  public EngineEvent onLongPress { get { return new EngineEvent(m_InstanceID, EventNative.kLongPress); } }

  public float durationThreshold {
    get { return FieldNative.Float(this, FieldNative.kPressDurationThreshold); }
    set { FieldNative.Float(this, FieldNative.kPressDurationThreshold, value); }
  }
  public float moveDisCancel {
    get { return FieldNative.Float(this, FieldNative.kPressMoveDisCancel); }
    set { FieldNative.Float(this, FieldNative.kPressMoveDisCancel, value); }
  }
  public float timePressStarted {
    get { return FieldNative.Float(this, FieldNative.kPressTimePressStarted); }
    set { FieldNative.Float(this, FieldNative.kPressTimePressStarted, value); }
  }
  public bool isPointerDown {
    get { return FieldNative.Flag(this, FieldNative.kPressIsPointerDown); }
    set { FieldNative.Flag(this, FieldNative.kPressIsPointerDown, value); }
  }
  public bool longPressTriggered {
    get { return FieldNative.Flag(this, FieldNative.kPressLongPressTriggered); }
    set { FieldNative.Flag(this, FieldNative.kPressLongPressTriggered, value); }
  }
}
