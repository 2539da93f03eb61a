// Internal calls of MapScrollRect: its moves and zoom, and its fields by kind and selector.
using System;
using System.Runtime.CompilerServices;

namespace Quarle.Native {

internal static class MapNative {
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void MoveToTarget(int mapId, int targetId, Delegate moveEndAction);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void LookAt(int mapId, int targetId);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void UnLookAt(int mapId);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void FrozenScrollRect(int mapId, bool frozen);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void GetTargetPos(int mapId, ref Vector2 pos01, ref Vector2 pos02);
  // Rewrites the points in place.
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void TransformPoint(Vector2[] points, int transformId);
  // A begin-drag (phase 0) or drag (1) handed to the map; true when the event is used after it.
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern bool Drag(int mapId, int phase, PointerEventData eventData);

  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern float GetFloat(int mapId, int which);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void SetFloat(int mapId, int which, float value);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern bool GetFlag(int mapId, int which);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void SetFlag(int mapId, int which, bool value);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void GetVector3(int mapId, int which, out Vector3 value);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void SetVector3(int mapId, int which, ref Vector3 value);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void GetVector2(int mapId, int which, out Vector2 value);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void SetVector2(int mapId, int which, ref Vector2 value);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern RectTransform GetRect(int mapId, int which);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void SetRect(int mapId, int which, int rectId);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void GetVisualArea(int mapId, int corner, out Vector2 value);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void SetVisualArea(int mapId, int corner, ref Vector2 value);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern float[] GetTimes(int mapId);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void SetTimes(int mapId, float[] times);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern int GetTouchNum(int mapId);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void SetTouchNum(int mapId, int value);
}

}  // namespace Quarle.Native
