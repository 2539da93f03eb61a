// Showing and hiding an element by its scale, and resetting a transform. A hidden element
// stays active, so its scripts keep running (and keep their state) while it is hidden.
//   panel.SetVisible(false);   // scale 0, still active
using Quarle.Native;

public static class ExtensionMethods {
  // Activates obj when it is inactive, then scales it to 1 (visible) or 0 (hidden).
  public static void SetVisible(this GameObject obj, bool isVisible) {
    ElementNative.SetVisible(Object.IdOf(obj), isVisible);
  }
  // False when its local scale is (0, 0, 0) within 0.00001 (and for a missing element).
  public static bool IsVisible(this GameObject obj) { return ElementNative.IsVisible(Object.IdOf(obj)); }
  // World position 0, no local rotation, local scale 1.
  public static void ResetTransformation(this Transform trans) {
    ElementNative.ResetTransformation(Object.IdOf(trans));
  }
}
