// Internal calls of UILangText and PathGim.
using System.Runtime.CompilerServices;

namespace Quarle.Native {

internal static class TextNative {
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern string GetLangKey(int langId);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void SetLangKey(int langId, string key);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern string GetLangValue(int langId);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void SetLangValue(int langId, string value);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void RefreshLang(int langId);

  // wayPoints null: no route; directions: the AniType values.
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void SetPathData(int gimId, bool reverse, Vector3[] wayPoints, float moveTime, int moveType,
                                          int[] directions);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void SetPathFigure(int gimId, int figureId);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void PausePath(int gimId, float seconds);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void ResumePath(int gimId);
}

}  // namespace Quarle.Native
