// What the event system hands to pointer, selection and move handlers, as a copy taken when the
// handler is called. Use() reaches the native event: handlers after this one see it used.
using Quarle.Native;

public enum InputButton { Left = 0, Right = 1, Middle = 2 }
public enum MoveDirection { Left = 0, Up = 1, Right = 2, Down = 3, None = 4 }

public class BaseEventData {
  internal BaseEventData() {}

  public bool used;
  public GameObject selectedObject;

  public void Use() { used = true; }
  public void Reset() { used = false; }
}

public class PointerEventData : BaseEventData {
  internal PointerEventData() {}

  public int pointerId;
  public InputButton button;
  public Vector2 position, delta, pressPosition, scrollDelta;
  public float clickTime;
  public int clickCount;
  public bool eligibleForClick, dragging, useDragThreshold;
  public GameObject pointerEnter, pointerPress, rawPointerPress, pointerDrag;

  public bool IsPointerMoving() { return delta.x != 0 || delta.y != 0; }
}

public class AxisEventData : BaseEventData {
  internal AxisEventData() {}

  public Vector2 moveVector;
  public MoveDirection moveDir = MoveDirection.None;
}
