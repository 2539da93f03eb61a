// Small class-level helpers for the game code. Partial: each group of helpers lives beside
// what it serves.
using Quarle.Native;

public static partial class Utils {
  // Opens `url` in the maker's native web view, titled `title`.
  public static void ShowViewView(string url, string title) { UpdateNative.ShowViewView(url, title); }

  // Quits the application once the current frame has ended.
  public static void ApplicationQuit() { UpdateNative.ApplicationQuit(); }
}
