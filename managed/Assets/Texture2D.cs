// A texture asset: its pixels stay on the native side (FileUtils.SavePNG saves them).
using Quarle.Native;

public sealed class Texture2D : Object {
  Texture2D() {}
}
