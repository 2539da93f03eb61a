// The player's touches in this frame, ordered by finger id. A finger is reported from its
// Began to its Ended (or Canceled) sample, Stationary in frames where it did not move;
// deltaPosition is its movement since the previous frame. Read them in Update:
//   if (Input.touchCount == 2) Pinch(Input.GetTouch(0), Input.GetTouch(1));
using System.Runtime.InteropServices;
using Quarle.Native;

public enum TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 }

// The player's layout: finger id, position, phase, movement.
[StructLayout(LayoutKind.Sequential)]
public struct Touch {
  int m_FingerId;
  Vector2 m_Position;
  TouchPhase m_Phase;
  Vector2 m_PositionDelta;

  public int fingerId { get { return m_FingerId; } set { m_FingerId = value; } }
  public Vector2 position { get { return m_Position; } set { m_Position = value; } }
  public TouchPhase phase { get { return m_Phase; } set { m_Phase = value; } }
  public Vector2 deltaPosition { get { return m_PositionDelta; } set { m_PositionDelta = value; } }
}

public static class Input {
  public static int touchCount { get { return EngineUiNative.TouchCount(); } }

  // An index outside [0, touchCount) is an ArgumentException.
  public static Touch GetTouch(int index) {
    Touch touch;
    EngineUiNative.GetTouch(index, out touch);
    return touch;
  }

  public static Touch[] touches {
    get {
      Touch[] all = new Touch[touchCount];
      for (int i = 0; i < all.Length; i++) all[i] = GetTouch(i);
      return all;
    }
  }
}
