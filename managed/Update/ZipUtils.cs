// zlib-format compression of byte arrays. Data that is not a whole zlib stream throws
// IOException; a range past the array ArgumentOutOfRangeException.
using Quarle.Native;

public static class ZipUtils {
  public static byte[] Compress(byte[] content) { return UtilityNative.Compress(UtilityNative.NotNull(content, "content")); }

  // A null or empty array comes back as it is.
  public static byte[] Decompress(byte[] content) {
    return Decompress(content, 0, content == null ? 0 : content.Length);
  }
  public static byte[] Decompress(byte[] content, int offset, int count) {
    if (content == null || content.Length == 0) return content;
    return UtilityNative.Decompress(content, offset, count);
  }
}
