// A view whose content is dragged inside a viewport; onValueChanged hears the normalised
// position whenever the content moves.
using Quarle.Native;

public class ScrollRect : Component {
  internal ScrollRect() {}

  public Vector2 normalizedPosition {
    get {
      Vector2 value;
      EventNative.GetVector2(m_InstanceID, EventNative.kScrollNormalizedPosition, out value);
      return value;
    }
    set { EventNative.SetVector2(m_InstanceID, EventNative.kScrollNormalizedPosition, ref value); }
  }

  // The rectangle that is dragged.
  public RectTransform content {
    get { return EngineUiNative.GetContent(m_InstanceID); }
    set { EngineUiNative.SetContent(m_InstanceID, IdOf(value)); }
  }
  // Scrolling allowed along each axis.
  public bool horizontal {
    get { return EngineUiNative.GetScrolling(m_InstanceID, EngineUiNative.kHorizontal); }
    set { EngineUiNative.SetScrolling(m_InstanceID, EngineUiNative.kHorizontal, value); }
  }
  public bool vertical {
    get { return EngineUiNative.GetScrolling(m_InstanceID, EngineUiNative.kVertical); }
    set { EngineUiNative.SetScrolling(m_InstanceID, EngineUiNative.kVertical, value); }
  }

  public EngineEvent<Vector2> onValueChanged {
    get { return new EngineEvent<Vector2>(m_InstanceID, EventNative.kScrollValueChanged); }
  }
}
