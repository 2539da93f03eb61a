// Small text helpers of the config tables.
using Quarle.Native;

public static class StringUtil {
  // The text before the occurrence number `cIndex` (0 = the first) of `c`; before the last one
  // when there are fewer; `str` itself when `c` does not occur or `cIndex` < 0.
  //   SubstringIndexOf("a/b/c", '/', 1) == "a/b"
  public static string SubstringIndexOf(string str, char c, int cIndex) {
    return ConfigNative.SubstringIndexOf(str, c, cIndex);
  }
}
