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

  public EngineEvent<Vector2> onValueChanged {
    get { return new EngineEvent<Vector2>(m_InstanceID, EventNative.kScrollValueChanged); }
  }
}
