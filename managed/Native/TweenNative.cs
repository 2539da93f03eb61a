// Internal calls of the tweens. A tween crosses as the id of its native handle.
using System;
using System.Runtime.CompilerServices;

namespace Quarle.Native {

internal static class TweenNative {
  // Shortcut kinds.
  internal const int kMove = 0, kLocalMove = 1, kScale = 2, kAnchorPos = 3;
  // Settings of Set.
  internal const int kEase = 0, kDelay = 1, kUpdate = 2, kRelative = 3, kAutoKill = 4, kFrom = 5;
  // Callbacks of SetCallback.
  internal const int kOnStart = 0, kOnUpdate = 1, kOnStepComplete = 2, kOnComplete = 3, kOnKill = 4,
                     kOnWaypointChange = 5;
  // Operations of Control.
  internal const int kKill = 0, kKillComplete = 1, kComplete = 2, kPause = 3, kPlay = 4, kRestart = 5;
  // Questions of Query.
  internal const int kIsActive = 0, kIsPlaying = 1, kIsComplete = 2, kElapsed = 3, kCompletedLoops = 4;

  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern int ToFloat(Delegate getter, Delegate setter, float endValue, float duration);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern int ToInt(Delegate getter, Delegate setter, int endValue, float duration);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern int DelayedCall(float delay, Delegate callback, bool ignoreTimeScale);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern int Shortcut(int kind, int targetId, ref Vector3 endValue, float duration);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern int Path(int targetId, Vector3[] path, float duration, int pathType);

  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void Set(int id, int what, float value);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void SetLoops(int id, int loops, int loopType);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void SetCallback(int id, int which, Delegate callback);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void Control(int id, int operation);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern float Query(int id, int question);

  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern int KillTarget(int targetId, bool complete);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern int KillAll(bool complete);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern int TotalActive();
}

}  // namespace Quarle.Native
