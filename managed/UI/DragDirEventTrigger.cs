// Turns a drag on a UI element into one grid step, handed to onDrag ((0, -1) up the screen,
// (-1, 0) left, (1, 0) right, (0, 1) down), or reports a tap that was no drag to onClick.
using Quarle.Native;

public sealed class DragDirEventTrigger : Component {
  DragDirEventTrigger() {}

  public EngineAction<Vector2Int> onDrag {
    get { return (EngineAction<Vector2Int>)UiNative.GetDragDirCallback(m_InstanceID, false); }
    set { UiNative.SetDragDirCallback(m_InstanceID, false, value); }
  }
  public EngineAction onClick {
    get { return (EngineAction)UiNative.GetDragDirCallback(m_InstanceID, true); }
    set { UiNative.SetDragDirCallback(m_InstanceID, true, value); }
  }

  // The shortest drag, in screen pixels, that makes a step (12).
  public float DragMinDis {
    get { return FieldNative.Float(this, FieldNative.kDragMinDis); }
    set { FieldNative.Float(this, FieldNative.kDragMinDis, value); }
  }
  public bool isPointerDown {
    get { return FieldNative.Flag(this, FieldNative.kDirIsPointerDown); }
    set { FieldNative.Flag(this, FieldNative.kDirIsPointerDown, value); }
  }
  public bool isDragTriggered {
    get { return FieldNative.Flag(this, FieldNative.kDirIsDragTriggered); }
    set { FieldNative.Flag(this, FieldNative.kDirIsDragTriggered, value); }
  }
  // Where the press was, in screen pixels.
  public Vector2 startPostion {
    get { return FieldNative.Point2(this, FieldNative.kDirStartPostion); }
    set { FieldNative.Point2(this, FieldNative.kDirStartPostion, value); }
  }
}
