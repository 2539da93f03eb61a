// Internal calls of PathGim's fields and animation switches, and of BezierUtil.
using System.Runtime.CompilerServices;

namespace Quarle.Native {

internal static class PathNative {
  // Selectors shared with ui_path_natives.cpp, one list per kind of field.
  internal const int kSoldier = 0, kSpRender = 1, kAnimator = 2;
  internal const int kReverse = 0, kIsStart = 1;
  internal const int kNowIndex = 0, kTestType = 1, kMoveType = 2;
  internal const int kWayPoint = 0, kAniTypeArry = 1;

  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void OnWaypointChange(int gimId, int index);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void SetAnimation(int gimId, int type, bool back, bool idle);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern Object GetPart(int gimId, int which);
  // The movement's tween id, 0 before SetAni.
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern int GetTween(int gimId);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern bool GetFlag(int gimId, int which);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void SetFlag(int gimId, int which, bool value);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern int GetInt(int gimId, int which);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void SetInt(int gimId, int which, int value);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern float GetMoveTime(int gimId);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void SetMoveTime(int gimId, float value);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern int GetCount(int gimId, int which);
  // Fills `into` (of GetCount's length) from the start.
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void CopyWayPoint(int gimId, Vector3[] into);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void SetWayPoint(int gimId, Vector3[] route);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void CopyAniTypeArry(int gimId, int[] into);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void SetAniTypeArry(int gimId, int[] directions);

  // Fills every element of `into`: its length is the number of segments.
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void GetBeizerList(ref Vector3 startPoint, ref Vector3 controlPoint, ref Vector3 endPoint,
                                            Vector3[] into);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void CalculateCubicBezierPoint(float t, ref Vector3 p0, ref Vector3 p1, ref Vector3 p2,
                                                        out Vector3 point);
}

}  // namespace Quarle.Native
