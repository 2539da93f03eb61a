// Digests (32 lower-case hexadecimal digits) and the DES cipher (CBC, PKCS7 padding) keyed by
// an integer. A key whose decimal text is shorter than 8 characters throws ArgumentException,
// data that does not decrypt CryptographicException, a file that cannot be read or written
// IOException.
using System;
using Quarle.Native;

public class MD5Utils {
  // The initialisation vector of every DES operation (a copy: changing it changes nothing).
  public static readonly byte[] rgbKey = UtilityNative.DesIv();

  public static string MD5File(string file, out long size) {
    return UtilityNative.MD5FileSized(UtilityNative.NotNull(file, "file"), out size);
  }
  public static string MD5File(string file) { return UtilityNative.MD5File(UtilityNative.NotNull(file, "file")); }
  public static string MD5ByteFile(byte[] data) { return UtilityNative.MD5ByteFile(UtilityNative.NotNull(data, "data")); }
  // Of the UTF-8 bytes of `source`.
  public static string MD5(string source) { return UtilityNative.MD5(UtilityNative.NotNull(source, "source")); }

  // Fetches `fileURL`: whether the body's digest equals `md5` (ordinal); false, with an error
  // line naming the URL, when the request fails.
  public static CTask<bool> MD5FileURL(string fileURL, string md5) {
    ulong id;
    IntPtr task = UtilityNative.MD5FileURL(UtilityNative.NotNull(fileURL, "fileURL"), md5 ?? "", out id);
    return new CTask<bool>(task, id);
  }

  // The key is the first 8 characters of the decimal text of key plus the build's addend.
  public byte[] EncryptDES(byte[] srcBs, int key) { return UtilityNative.EncryptDES(UtilityNative.NotNull(srcBs, "srcBs"), key); }
  public byte[] DecryptDES(byte[] srcBs, int key) { return UtilityNative.DecryptDES(UtilityNative.NotNull(srcBs, "srcBs"), key); }

  // Keyed by the first 8 characters of key's own decimal text; outFilePath is replaced.
  public static void EncryptDESFile(string inFilePath, string outFilePath, int key) {
    UtilityNative.EncryptDESFile(UtilityNative.NotNull(inFilePath, "inFilePath"), UtilityNative.NotNull(outFilePath, "outFilePath"), key);
  }
}
