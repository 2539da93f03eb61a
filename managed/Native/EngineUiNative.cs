// Internal calls of the player's touches and of the engine's UI parts that the
// framework's widgets are made of (graphics, raw images, polygon colliders, input fields,
// scroll views, canvas scalers, aspect-ratio fitters).
using System.Runtime.CompilerServices;

namespace Quarle.Native {

internal static class EngineUiNative {
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern int TouchCount();
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void GetTouch(int index, out Touch touch);

  // cameraId 0: no event camera.
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern bool IsRaycastLocationValid(int graphicId, ref Vector2 screenPoint, int cameraId);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void GetUVRect(int rawImageId, out Rect rect);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void SetUVRect(int rawImageId, ref Rect rect);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern Vector2[] GetPoints(int colliderId);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void SetPoints(int colliderId, Vector2[] points);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern string GetInputText(int inputFieldId);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void SetInputText(int inputFieldId, string text);

  internal const int kHorizontal = 0, kVertical = 1;
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern RectTransform GetContent(int scrollId);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void SetContent(int scrollId, int contentId);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern bool GetScrolling(int scrollId, int which);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void SetScrolling(int scrollId, int which, bool value);

  internal const int kMatchWidthOrHeight = 0, kScaleFactor = 1;
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern float GetScalerValue(int scalerId, int which);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void SetMatchWidthOrHeight(int scalerId, float match);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void GetReferenceResolution(int scalerId, out Vector2 value);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void SetReferenceResolution(int scalerId, ref Vector2 value);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern int GetAspectMode(int fitterId);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void SetAspectMode(int fitterId, int mode);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern float GetAspectRatio(int fitterId);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void SetAspectRatio(int fitterId, float ratio);
}

}  // namespace Quarle.Native
