// Internal calls of the byte-level utilities hot-fix code reaches (MD5Utils, ZipUtils). Arrays
// and texts are never null here: the callers refuse null first.
using System;
using System.Runtime.CompilerServices;

namespace Quarle.Native {

internal static class UtilityNative {
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern string MD5FileSized(string file, out long size);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern string MD5File(string file);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern string MD5ByteFile(byte[] data);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern string MD5(string source);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern IntPtr MD5FileURL(string fileURL, string md5, out ulong id);

  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern byte[] DesIv();
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern byte[] EncryptDES(byte[] srcBs, int key);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern byte[] DecryptDES(byte[] srcBs, int key);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void EncryptDESFile(string inFilePath, string outFilePath, int key);

  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern byte[] Compress(byte[] content);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern byte[] Decompress(byte[] content, int offset, int count);

  internal static T NotNull<T>(T value, string name) where T : class {
    if (value == null) throw new ArgumentNullException(name);
    return value;
  }
}

}  // namespace Quarle.Native
