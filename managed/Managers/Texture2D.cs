// A texture of RGBA pixels made by the game code (four bytes a pixel, the bottom row first),
// for FileUtils.SavePNG.
using System;

public sealed class Texture2D {
  readonly int m_Width, m_Height;
  byte[] m_Pixels;

  // A transparent black texture.
  public Texture2D(int width, int height) {
    if (width <= 0 || height <= 0) throw new ArgumentOutOfRangeException(width <= 0 ? "width" : "height");
    m_Width = width;
    m_Height = height;
    m_Pixels = new byte[width * height * 4];
  }

  public int width { get { return m_Width; } }
  public int height { get { return m_Height; } }

  // Replaces every pixel; `data` holds width × height × 4 bytes.
  public void LoadRawTextureData(byte[] data) {
    if (data == null) throw new ArgumentNullException("data");
    if (data.Length != m_Pixels.Length)
      throw new ArgumentException("LoadRawTextureData: " + data.Length + " bytes for a texture of " + m_Pixels.Length);
    m_Pixels = (byte[])data.Clone();
  }

  // A copy of the pixels.
  public byte[] GetRawTextureData() { return (byte[])m_Pixels.Clone(); }

  // Pixels are used as they are set; kept for code written against engines that upload here.
  public void Apply() {}
}
