// Internal calls of a graphic's colour and of the text effects on it, with UILangText's fields.
using System.Runtime.CompilerServices;

namespace Quarle.Native {

internal static class EffectNative {
  // GradientText's byte colours.
  internal const int kTopColor = 0, kBottomColor = 1;
  // The float colours of the vertical gradients: the two-colour one's, then the three-colour one's.
  internal const int kTwoTop = 0, kTwoBottom = 1, kThreeTop = 2, kThreeCenter = 3, kThreeBottom = 4;

  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void GetColor(int graphicId, out Color value);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void SetColor(int graphicId, ref Color value);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern bool GetRaycastTarget(int graphicId);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void SetRaycastTarget(int graphicId, bool value);
  // The material's instance id, 0 for none.
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern int GetMaterial(int graphicId);
  // which: Graphic.kVertices, kMaterial, kAll.
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void SetDirty(int graphicId, int which);

  // A tween's id; alphaOnly: to end.a alone.
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern int TweenGraphic(int graphicId, ref Color end, float duration, bool alphaOnly);

  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern Text GetTxt(int updaterId);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void SetTxt(int updaterId, int textId);

  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void GetColor32(int gradientId, int which, out Color32 value);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void SetColor32(int gradientId, int which, ref Color32 value);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void GetEffectColor(int effectId, int which, out Color value);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void SetEffectColor(int effectId, int which, ref Color value);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern bool GetMultiplyTextColor(int effectId);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void SetMultiplyTextColor(int effectId, bool value);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void Multiply(ref Color32 a, ref Color32 b, out Color32 product);

  // UILangText's fields.
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void SetKeyField(int langId, string key);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern Text GetTextTarget(int langId);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void SetTextTarget(int langId, int textId);
}

}  // namespace Quarle.Native
