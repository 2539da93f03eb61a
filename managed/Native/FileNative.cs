// Internal calls of FileUtils.
using System;
using System.Runtime.CompilerServices;

namespace Quarle.Native {

internal static class FileNative {
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern int AndroidAPILevel();
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern long FreeSpace();
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern string[] FileList(string dirPath, bool recursion, string searchSuffix);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void DeleteDirectoryIfExists(string dirPath);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void CopyAndReplaceDirectory(string srcPath, string dstPath);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void CopyFiles(string filesDir, string dstPath);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void Move(string srcPath, string destPath);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void DeleteFileIfExists(string filePath);
  // bytes not null, names not empty.
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void SaveFile(byte[] bytes, string dirPath, string fileName);
  // A live texture's instance id; names not empty.
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void SavePNG(int textureId, string dirPath, string fileName);
  [MethodImpl(MethodImplOptions.InternalCall)]
  internal static extern void ZipDirectory(string workDir, string source, string destFileName);
}

}  // namespace Quarle.Native
