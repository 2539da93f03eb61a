// File and folder operations for the game code: device facts, file lists, copies, moves,
// saves, PNG export of a texture and ZIP archives of a folder. File system failures arrive as
// IOException (DirectoryNotFoundException for a missing source folder), an absent argument as
// ArgumentNullException.
using System;
using System.Collections.Generic;
using Quarle.Native;

public static class FileUtils {
  // The device's Android "SDK_INT".
  public static int AndroidAPILevel { get { return FileNative.AndroidAPILevel(); } }

  // Free bytes of the storage that holds the persistent data folder.
  public static long FreeSpace { get { return FileNative.FreeSpace(); } }

  // The files of `dirPath` ending in `searchSuffix` ("*": every file), sub-folders included
  // when `recursion`; empty when the folder does not exist.
  public static List<string> FileList(string dirPath, bool recursion, string searchSuffix) {
    return new List<string>(FileNative.FileList(dirPath, recursion, searchSuffix));
  }

  public static void DeleteDirectoryIfExists(string dirPath) { FileNative.DeleteDirectoryIfExists(dirPath); }

  // `dstPath` becomes a copy of `srcPath`: what was there before is deleted first.
  public static void CopyAndReplaceDirectory(string srcPath, string dstPath) {
    FileNative.CopyAndReplaceDirectory(srcPath, dstPath);
  }

  // Copies `filesDir` into `dstPath`, overwriting; a missing `filesDir` is only logged.
  public static void CopyFiles(string filesDir, string dstPath) { FileNative.CopyFiles(filesDir, dstPath); }

  // Moves a file or a folder, replacing what is at `destPath`; a missing source does nothing.
  public static void Move(string srcPath, string destPath) { FileNative.Move(srcPath, destPath); }

  public static void DeleteFileIfExists(string filePath) { FileNative.DeleteFileIfExists(filePath); }

  // Writes `bytes` as `dirPath`/`fileName`, replacing a file there.
  public static void SaveFile(byte[] bytes, string dirPath, string fileName) {
    if (bytes == null) throw new ArgumentNullException("bytes");
    FileNative.SaveFile(bytes, Named(dirPath, "dirPath"), Named(fileName, "fileName"));
  }

  // The texture's pixels as a PNG file, written as SaveFile writes.
  public static void SavePNG(Texture2D texture, string dirPath, string fileName) {
    if (Object.IsNull(texture)) throw new ArgumentNullException("texture");
    FileNative.SavePNG(texture.m_InstanceID, Named(dirPath, "dirPath"), Named(fileName, "fileName"));
  }

  // A ZIP archive of `workDir`/`source` written into `workDir` as `destFileName` (empty: the
  // source folder's name + ".zip"), paths relative to the source folder.
  public static void ZipDirectory(string workDir, string source, string destFileName) {
    FileNative.ZipDirectory(workDir, source, destFileName ?? "");
  }

  static string Named(string name, string parameter) {
    if (string.IsNullOrEmpty(name)) throw new ArgumentNullException(parameter);
    return name;
  }
}
