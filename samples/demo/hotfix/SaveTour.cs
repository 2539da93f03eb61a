// Files the game keeps beside its data, saved through FileUtils: a note of this start beside
// the note of the start before it, and a copy of the notes packed into an archive, as a game
// packs a report before it sends one. Everything lives in the folder "SaveTour" of the
// persistent data folder.
using System;
using System.Collections.Generic;
using System.IO;
using System.Text;

namespace HotFix_Quarle {

public static class SaveTour {
  public static void Start() {
    string dir = AppSetting.PersistentDataPath + "SaveTour";
    string notes = dir + "/notes";
    Directory.CreateDirectory(notes);
    // The first start has no earlier note: moving nothing does nothing.
    FileUtils.Move(notes + "/start.txt", notes + "/previous-start.txt");

    GameChannel channel = AppSetting.channel;
    string note = "channel " + (channel == null ? "none" : channel.name) + "\nplatform " + AppSetting.PlatformName +
                  "\napi level " + FileUtils.AndroidAPILevel + "\n";
    FileUtils.SaveFile(Encoding.UTF8.GetBytes(note), notes, "start.txt");

    FileUtils.CopyAndReplaceDirectory(notes, dir + "/report");
    FileUtils.DeleteFileIfExists(dir + "/report.zip");
    FileUtils.ZipDirectory(dir, "report", "");

    var names = new List<string>();
    foreach (string file in FileUtils.FileList(dir, true, "*")) names.Add(file.Substring(dir.Length + 1));
    names.Sort(StringComparer.Ordinal);
    CLog.Sys("files saved:", string.Join(" ", names.ToArray()), "free space known:", FileUtils.FreeSpace > 0);
  }
}

}  // namespace HotFix_Quarle
