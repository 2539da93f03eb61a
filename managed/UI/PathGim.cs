// Walks a figure along a route of waypoints, forth and back for ever, playing its walking
// animation in each leg's direction; at the ends it turns back at once (Back) or idles there
// for 3 or 4 seconds first (Wait). Entry k of the directions is the leg from waypoint k to
// k + 1 and the facing while idling at waypoint k.
//   gim.SetData(false, route, 12f, MoveType.Wait, directions);
//   gim.SetAni(soldier);   // starts walking; Pause(seconds) / Resume() stop and restart it
// The fields are the component's own, read and written through; testType is the direction of
// the last walking change (its opposite when going back), for inspection.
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

  // What the movement calls as each waypoint is reached, with its index: the walking
  // direction changes at the inner waypoints (the ends of the route turn the figure).
  public void OnWaypointChange(int index) { PathNative.OnWaypointChange(m_InstanceID, index); }
  // The mirroring and the animator's "Move" for walking (0 down, 1 up) or idling (2, 3) in
  // direction `type`, flipped when travelling the leg backwards.
  public void SetMoveAni(AniType type, bool back) { PathNative.SetAnimation(m_InstanceID, (int)type, back, false); }
  public void SetIdleState(AniType type, bool back) {
    PathNative.SetAnimation(m_InstanceID, (int)type, back, true);
  }

  // The running movement (null before SetAni). Its waypoint callback is the component's own:
  // a new one set here replaces it.
  public Tweener tween {
    get {
      int id = PathNative.GetTween(m_InstanceID);
      return id == 0 ? null : new Tweener(id);
    }
  }
  public GameObject soldier { get { return (GameObject)Part(PathNative.kSoldier); } }
  public SpriteRenderer spRender { get { return (SpriteRenderer)Part(PathNative.kSpRender); } }
  public Animator animator { get { return (Animator)Part(PathNative.kAnimator); } }

  public bool reverse { get { return GetFlag(PathNative.kReverse); } set { SetFlag(PathNative.kReverse, value); } }
  public bool isStart { get { return GetFlag(PathNative.kIsStart); } set { SetFlag(PathNative.kIsStart, value); } }
  public int nowIndex { get { return GetInt(PathNative.kNowIndex); } set { SetInt(PathNative.kNowIndex, value); } }
  public AniType testType {
    get { return (AniType)GetInt(PathNative.kTestType); }
    set { SetInt(PathNative.kTestType, (int)value); }
  }
  public MoveType moveType {
    get { return (MoveType)GetInt(PathNative.kMoveType); }
    set { SetInt(PathNative.kMoveType, (int)value); }
  }
  public float MoveTime {
    get { return PathNative.GetMoveTime(m_InstanceID); }
    set { PathNative.SetMoveTime(m_InstanceID, value); }
  }

  // Copies: changing an element of the array read changes nothing until it is assigned back.
  public Vector3[] WayPoint {
    get {
      var route = new Vector3[PathNative.GetCount(m_InstanceID, PathNative.kWayPoint)];
      PathNative.CopyWayPoint(m_InstanceID, route);
      return route;
    }
    set { PathNative.SetWayPoint(m_InstanceID, value); }
  }
  public AniType[] aniTypeArry {
    get {
      var values = new int[PathNative.GetCount(m_InstanceID, PathNative.kAniTypeArry)];
      PathNative.CopyAniTypeArry(m_InstanceID, values);
      var directions = new AniType[values.Length];
      for (int i = 0; i < values.Length; i++) directions[i] = (AniType)values[i];
      return directions;
    }
    set {
      var values = new int[value == null ? 0 : value.Length];
      for (int i = 0; i < values.Length; i++) values[i] = (int)value[i];
      PathNative.SetAniTypeArry(m_InstanceID, values);
    }
  }

  Object Part(int which) { return PathNative.GetPart(m_InstanceID, which); }
  bool GetFlag(int which) { return PathNative.GetFlag(m_InstanceID, which); }
  void SetFlag(int which, bool value) { PathNative.SetFlag(m_InstanceID, which, value); }
  int GetInt(int which) { return PathNative.GetInt(m_InstanceID, which); }
  void SetInt(int which, int value) { PathNative.SetInt(m_InstanceID, which, value); }
}
