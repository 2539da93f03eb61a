// Colours as the UI draws them: Color with float channels from 0 to 1, Color32 with byte
// channels. A float channel becomes a byte as the nearest integer to clamp(c, 0, 1) * 255
// (halves to the even neighbour), a byte becomes b / 255. Their layout is the player's.
using System;
using System.Globalization;
using System.Runtime.InteropServices;

[StructLayout(LayoutKind.Sequential)]
public struct Color {
  public float r, g, b, a;

  public Color(float r, float g, float b, float a) {
    this.r = r;
    this.g = g;
    this.b = b;
    this.a = a;
  }

  public Color(float r, float g, float b) : this(r, g, b, 1) {}

  public static Color white { get { return new Color(1, 1, 1, 1); } }
  public static Color black { get { return new Color(0, 0, 0, 1); } }
  public static Color red { get { return new Color(1, 0, 0, 1); } }
  public static Color green { get { return new Color(0, 1, 0, 1); } }
  public static Color blue { get { return new Color(0, 0, 1, 1); } }
  public static Color yellow { get { return new Color(1, 0.92156863f, 0.015686275f, 1); } }
  public static Color clear { get { return new Color(0, 0, 0, 0); } }

  public static bool operator ==(Color x, Color y) {
    return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
  }
  public static bool operator !=(Color x, Color y) { return !(x == y); }
  public override bool Equals(object other) { return other is Color && this == (Color)other; }
  public override int GetHashCode() {
    return r.GetHashCode() ^ (g.GetHashCode() << 2) ^ (b.GetHashCode() >> 2) ^ a.GetHashCode();
  }

  public static implicit operator Color32(Color c) {
    return new Color32(Color32.ToByte(c.r), Color32.ToByte(c.g), Color32.ToByte(c.b), Color32.ToByte(c.a));
  }

  public override string ToString() {
    return string.Format(CultureInfo.InvariantCulture, "RGBA({0:F3}, {1:F3}, {2:F3}, {3:F3})", r, g, b, a);
  }
}

[StructLayout(LayoutKind.Sequential)]
public struct Color32 {
  public byte r, g, b, a;

  public Color32(byte r, byte g, byte b, byte a) {
    this.r = r;
    this.g = g;
    this.b = b;
    this.a = a;
  }

  public static implicit operator Color(Color32 c) {
    return new Color(c.r / 255f, c.g / 255f, c.b / 255f, c.a / 255f);
  }

  public static bool operator ==(Color32 x, Color32 y) {
    return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
  }
  public static bool operator !=(Color32 x, Color32 y) { return !(x == y); }
  public override bool Equals(object other) { return other is Color32 && this == (Color32)other; }
  public override int GetHashCode() { return r | (g << 8) | (b << 16) | (a << 24); }

  public override string ToString() {
    return string.Format(CultureInfo.InvariantCulture, "RGBA({0}, {1}, {2}, {3})", r, g, b, a);
  }

  internal static byte ToByte(float c) {
    float clamped = c < 0 ? 0 : (c > 1 ? 1 : c);
    return (byte)Math.Round(clamped * 255f, MidpointRounding.ToEven);
  }
}

// Four floats: lightmap scale-offsets (x, y scale; z, w offset), tangents.
[StructLayout(LayoutKind.Sequential)]
public struct Vector4 {
  public float x, y, z, w;

  public Vector4(float x, float y, float z, float w) {
    this.x = x;
    this.y = y;
    this.z = z;
    this.w = w;
  }

  public static bool operator ==(Vector4 p, Vector4 q) {
    return p.x == q.x && p.y == q.y && p.z == q.z && p.w == q.w;
  }
  public static bool operator !=(Vector4 p, Vector4 q) { return !(p == q); }
  public override bool Equals(object other) { return other is Vector4 && this == (Vector4)other; }
  public override int GetHashCode() {
    return x.GetHashCode() ^ (y.GetHashCode() << 2) ^ (z.GetHashCode() >> 2) ^ w.GetHashCode();
  }
  public override string ToString() {
    return string.Format(CultureInfo.InvariantCulture, "({0:F1}, {1:F1}, {2:F1}, {3:F1})", x, y, z, w);
  }
}
