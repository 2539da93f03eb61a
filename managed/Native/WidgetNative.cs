// Internal calls of the smaller widgets: CustomScroll's switches, UIEffectSort, ImageSpriteIndex.
using System.Runtime.CompilerServices;

namespace Quarle.Native {

internal static class WidgetNative {
  internal const int kDrag = 0, kZoom = 1;
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern bool GetSwitch(int scrollId, int which);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void SetSwitch(int scrollId, int which, bool value);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern bool GetIsLock(int scrollId);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void SetIsLock(int scrollId, bool value);

  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void SetOrder(int sortId, int order);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern int GetOrder(int sortId);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern bool GetIsAutoOrder(int sortId);

  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void SetIndex(int spritesId, int index);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern int GetIndex(int spritesId);

  // The fields alone: the renderers are sorted again at the next SetOrder or start, the images
  // change at the next SetIndex.
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void SetOrderField(int sortId, int order);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void SetIsAutoOrder(int sortId, bool value);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void SetIndexField(int spritesId, int index);
  // Pairs of an entry's Image and its Sprite[].
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern object[] GetImageList(int spritesId);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void SetImageList(int spritesId, int[] imageIds, int[] spriteCounts, int[] spriteIds);
}

}  // namespace Quarle.Native
