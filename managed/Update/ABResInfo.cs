// A resource list ("ABFiles.txt") and its entries, read as the framework reads them: a header
// Version|VersionData, then File|MD5|Size or File|MD5|Size|isStreaming|Version lines. A list
// the framework would refuse (a file path that leaves the resource root, a malformed number)
// throws FormatException naming the line.
using System;
using System.Collections.Generic;
using Quarle.Native;

public class ABResFile {
  public string File;
  public string MD5;
  public ulong Size;
  public bool isStreaming;
  public int Version;

  // The five-field form File|MD5|Size|isStreaming|Version.
  public string GetFileString() {
    return File + "|" + MD5 + "|" + Size + "|" + (isStreaming ? "True" : "False") + "|" + Version;
  }

  internal static ABResFile FromFileString(string line) {
    string[] fields = line.Split('|');
    return new ABResFile { File = fields[0], MD5 = fields[1], Size = ulong.Parse(fields[2]),
                           isStreaming = fields[3] == "True", Version = int.Parse(fields[4]) };
  }
}

public class ABResInfo {
  public int Version;
  public string VersionData;
  // The entries by File, enumerated in the order they were read.
  public Dictionary<string, ABResFile> dicFileInfo = new Dictionary<string, ABResFile>();

  public ABResInfo() {}

  // `isStreaming`: the text is the package copy (three-field entries are read from it and
  // take the header's version).
  public ABResInfo(string text, bool isStreaming) {
    string[] parts = UpdateNative.ReadResList(text ?? "", isStreaming);
    Version = int.Parse(parts[0]);
    VersionData = parts[1];
    for (int i = 2; i < parts.Length; ++i) Add(ABResFile.FromFileString(parts[i]));
  }

  // Reads one entry line and adds it; a line of fewer than three fields is skipped, a File
  // already listed throws.
  public void setFileInfo(string infoStr, bool isStreaming) {
    string line = UpdateNative.ReadResLine(infoStr ?? "", isStreaming, Version);
    if (line != null) Add(ABResFile.FromFileString(line));
  }

  public void Dispose() { dicFileInfo.Clear(); }

  void Add(ABResFile file) {
    if (dicFileInfo.ContainsKey(file.File)) throw new FormatException(file.File + " is listed twice");
    dicFileInfo.Add(file.File, file);
  }
}
