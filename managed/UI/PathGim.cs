// Walks a figure along a route of waypoints, forth and back for ever, playing its walking
// animation in each leg's direction; at the ends it turns back at once (Back) or idles there
// for 3 or 4 seconds first (Wait). Entry k of the directions is the leg from waypoint k to
// k + 1 and the facing while idling at waypoint k.
//   gim.SetData(false, route, 12f, MoveType.Wait, directions);
//   gim.SetAni(soldier);   // starts walking; Pause(seconds) / Resume() stop and restart it
using Quarle.Native;

public enum AniType { LeftDown = 0, LeftUp = 1, RightDown = 2, RightUp = 3 }
public enum MoveType { Back = 0, Wait = 1 }

public sealed class PathGim : Component {
  PathGim() {}

  public void SetData(bool _reverse, Vector3[] _WayPoint, float _MoveTime, MoveType _moveType, AniType[] _aniTypeArry) {
    int[] directions = new int[_aniTypeArry == null ? 0 : _aniTypeArry.Length];
    for (int i = 0; i < directions.Length; i++) directions[i] = (int)_aniTypeArry[i];
    TextNative.SetPathData(m_InstanceID, _reverse, _WayPoint, _MoveTime, (int)_moveType, directions);
  }

  // Takes obj as the figure (its sprite renderer and animator) and starts the movement.
  public void SetAni(GameObject obj) { TextNative.SetPathFigure(m_InstanceID, IdOf(obj)); }
  // Stops the figure; with seconds > 0 it walks on by itself after that long.
  public void Pause(float seconds) { TextNative.PausePath(m_InstanceID, seconds); }
  public void Resume() { TextNative.ResumePath(m_InstanceID); }
}
