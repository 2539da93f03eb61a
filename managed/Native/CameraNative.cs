// Internal calls of Camera and Canvas.
using System.Runtime.CompilerServices;

namespace Quarle.Native {

internal static class CameraNative {
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern Camera MainCamera();
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern bool GetOrthographic(int cameraId);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void SetOrthographic(int cameraId, bool value);
  // which: 0 orthographicSize, 1 fieldOfView, 2 depth, 3 nearClipPlane, 4 farClipPlane.
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern float GetFloat(int cameraId, int which);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void SetFloat(int cameraId, int which, float value);
  // which: 0 width, 1 height.
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern int GetPixelSize(int cameraId, int which);
  // which: 0 world to screen, 1 screen to world, 2 world to viewport, 3 viewport to world.
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void ConvertPoint(int cameraId, int which, ref Vector3 position, out Vector3 result);

  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern int GetRenderMode(int canvasId);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void SetRenderMode(int canvasId, int mode);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern Camera GetWorldCamera(int canvasId);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void SetWorldCamera(int canvasId, int cameraId);
  // which: 0 planeDistance, 1 scaleFactor.
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern float GetCanvasFloat(int canvasId, int which);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void SetCanvasFloat(int canvasId, int which, float value);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern int GetSortingOrder(int canvasId);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void SetSortingOrder(int canvasId, int order);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern string GetSortingLayerName(int canvasId);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void SetSortingLayerName(int canvasId, string name);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern bool GetOverrideSorting(int canvasId);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void SetOverrideSorting(int canvasId, bool value);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern bool IsRootCanvas(int canvasId);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern Canvas GetRootCanvas(int canvasId);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void ForceUpdateCanvases();
}

}  // namespace Quarle.Native
