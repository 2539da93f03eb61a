// Internal calls of the screen adaptation: CanvasAdaptive's values and SDKManager.GetCutouts.
using System.Runtime.CompilerServices;

namespace Quarle.Native {

internal static class CanvasNative {
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern float GetHightScale(int adaptiveId);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void SetHightScale(int adaptiveId, float value);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern int GetCutoutsHeight(int adaptiveId);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void SetCutoutsHeight(int adaptiveId, int value);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern int GetCutoutsBottonHeight(int adaptiveId);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void SetCutoutsBottonHeight(int adaptiveId, int value);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void Adaptive(int adaptiveId);
  // The display cutouts, four numbers each: x, y, width, height.
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern float[] GetCutouts();
}

}  // namespace Quarle.Native
