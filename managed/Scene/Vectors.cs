// Small value types of scene objects; their layout is the player's (floats in order).
using System.Globalization;
using System.Runtime.InteropServices;

[StructLayout(LayoutKind.Sequential)]
public struct Vector2 {
  public float x, y;

  public Vector2(float x, float y) {
    this.x = x;
    this.y = y;
  }

  public static Vector2 zero { get { return new Vector2(0, 0); } }
  public static Vector2 one { get { return new Vector2(1, 1); } }
  public static Vector2 up { get { return new Vector2(0, 1); } }

  // A method, not a property: the JSON mapper writes a vector's properties.
  public static float Distance(Vector2 a, Vector2 b) {
    float dx = a.x - b.x, dy = a.y - b.y;
    return (float)System.Math.Sqrt(dx * dx + dy * dy);
  }

  public static Vector2 operator +(Vector2 a, Vector2 b) { return new Vector2(a.x + b.x, a.y + b.y); }
  public static Vector2 operator -(Vector2 a, Vector2 b) { return new Vector2(a.x - b.x, a.y - b.y); }
  public static Vector2 operator *(Vector2 a, float d) { return new Vector2(a.x * d, a.y * d); }
  public static bool operator ==(Vector2 a, Vector2 b) { return a.x == b.x && a.y == b.y; }
  public static bool operator !=(Vector2 a, Vector2 b) { return !(a == b); }
  public override bool Equals(object other) { return other is Vector2 && this == (Vector2)other; }
  public override int GetHashCode() { return x.GetHashCode() ^ (y.GetHashCode() << 2); }
  public override string ToString() {
    return string.Format(CultureInfo.InvariantCulture, "({0:F1}, {1:F1})", x, y);
  }
}

[StructLayout(LayoutKind.Sequential)]
public struct Vector3 {
  public float x, y, z;

  public Vector3(float x, float y, float z) {
    this.x = x;
    this.y = y;
    this.z = z;
  }

  public Vector3(float x, float y) : this(x, y, 0) {}

  public static Vector3 zero { get { return new Vector3(0, 0, 0); } }
  public static Vector3 one { get { return new Vector3(1, 1, 1); } }

  public static Vector3 operator +(Vector3 a, Vector3 b) { return new Vector3(a.x + b.x, a.y + b.y, a.z + b.z); }
  public static Vector3 operator -(Vector3 a, Vector3 b) { return new Vector3(a.x - b.x, a.y - b.y, a.z - b.z); }
  public static Vector3 operator *(Vector3 a, float d) { return new Vector3(a.x * d, a.y * d, a.z * d); }
  public static bool operator ==(Vector3 a, Vector3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
  public static bool operator !=(Vector3 a, Vector3 b) { return !(a == b); }
  public override bool Equals(object other) { return other is Vector3 && this == (Vector3)other; }
  public override int GetHashCode() { return x.GetHashCode() ^ (y.GetHashCode() << 2) ^ (z.GetHashCode() >> 2); }
  public override string ToString() {
    return string.Format(CultureInfo.InvariantCulture, "({0:F1}, {1:F1}, {2:F1})", x, y, z);
  }
}

// A rectangle in screen pixels: its corner (x, y) and its size.
[StructLayout(LayoutKind.Sequential)]
public struct Rect {
  public float x, y, width, height;

  public Rect(float x, float y, float width, float height) {
    this.x = x;
    this.y = y;
    this.width = width;
    this.height = height;
  }

  public override string ToString() {
    return string.Format(CultureInfo.InvariantCulture, "(x:{0:F2}, y:{1:F2}, width:{2:F2}, height:{3:F2})", x, y,
                         width, height);
  }
}
