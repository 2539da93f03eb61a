// Internal calls of the element registries and skins: UIOutlet, ModelOutlet, UISkin, RectInfo.
using System.Runtime.CompilerServices;

namespace Quarle.Native {

internal static class OutletNative {
  // Name, component type name and object of each entry, in list order.
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern object[] GetOutletInfos(int outletId);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern Transform GetNode(int outletId, string name);

  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern int GetCurrSkinId(int skinId);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void SetCurrSkinId(int skinId, int value);
  // Which skin: an index into dicSkinInfo, or one of UISkin's selectors (the current or kept one). False
  // when there is none; rects holds RectInfo.kValues numbers per element.
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern bool GetSkin(int skinId, int which, out int id, out int skinName, out GameObject[] objs,
                                      out float[] rects, out bool[] shows);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern int GetSkinCount(int skinId);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void ClearSkins(int skinId);
  // Stores the kept copy (UISkin's kKeptCopy) or appends to dicSkinInfo (any other).
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void StoreSkin(int skinId, int which, bool has, int id, int skinName, int[] objs,
                                        float[] rects, bool[] shows);

  // values: the snapshot before the refresh in, after it out (unchanged when the element has
  // no rectangle).
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void RefreshRect(int objId, float[] values);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void ApplyRect(int objId, float[] values);
}

}  // namespace Quarle.Native
