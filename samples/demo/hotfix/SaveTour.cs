// Files the game keeps beside its data, saved through FileUtils: a note of this start and a
// small badge picture, packed into one archive as a game packs a report before sending it.
// Each start replaces the folder "SaveTour" in the persistent data folder.
using System;
using System.Collections.Generic;
using System.IO;
using System.Text;

namespace HotFix_Quarle {

public static class SaveTour {
  public static void Start() {
    string dir = AppSetting.PersistentDataPath + "SaveTour";
    FileUtils.DeleteDirectoryIfExists(dir);
    Directory.CreateDirectory(dir + "/notes");

    GameChannel channel = AppSetting.channel;
    string note = "channel " + (channel == null ? "none" : channel.name) + "\nplatform " + AppSetting.PlatformName +
                  "\napi level " + FileUtils.AndroidAPILevel + "\n";
    FileUtils.SaveFile(Encoding.UTF8.GetBytes(note), dir + "/notes", "start.txt");
    FileUtils.SavePNG(Badge(), dir + "/notes", "badge.png");
    FileUtils.ZipDirectory(dir, "notes", "");

    List<string> files = FileUtils.FileList(dir, true, "*");
    var names = new List<string>();
    foreach (string file in files) names.Add(file.Substring(dir.Length + 1));
    names.Sort(StringComparer.Ordinal);
    CLog.Sys("files saved:", string.Join(" ", names.ToArray()), "free space known:", FileUtils.FreeSpace > 0);
  }

  // 16 × 16 pixels: red across, green up, opaque.
  static Texture2D Badge() {
    const int size = 16;
    var pixels = new byte[size * size * 4];
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        int i = 4 * (y * size + x);
        pixels[i] = (byte)(x * 17);
        pixels[i + 1] = (byte)(y * 17);
        pixels[i + 2] = 128;
        pixels[i + 3] = 255;
      }
    }
    var badge = new Texture2D(size, size);
    badge.LoadRawTextureData(pixels);
    badge.Apply();
    return badge;
  }
}

}  // namespace HotFix_Quarle
