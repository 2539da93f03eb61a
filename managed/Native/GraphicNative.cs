// Internal calls of the engine's graphics as hot-fix code reaches them (Text).
using System.Runtime.CompilerServices;

namespace Quarle.Native {

internal static class GraphicNative {
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern string GetText(int componentId);
  // null sets an empty text.
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void SetText(int componentId, string value);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern int GetFontSize(int componentId);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void SetFontSize(int componentId, int size);
}

}  // namespace Quarle.Native
