// Internal calls of the UI's masks.
using System.Runtime.CompilerServices;

namespace Quarle.Native {

internal static class MaskNative {
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern bool GetShowMaskGraphic(int maskId);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void SetShowMaskGraphic(int maskId, bool value);
}

}  // namespace Quarle.Native
