// Internal calls of ContryClick's markers and the polygon images' hit areas.
using System.Runtime.CompilerServices;

namespace Quarle.Native {

internal static class SceneWidgetNative {
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern GameObject[] GetLevelList(int contryClickId);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern PolygonCollider2D GetAreaPolygon(int imageId);
}

}  // namespace Quarle.Native
