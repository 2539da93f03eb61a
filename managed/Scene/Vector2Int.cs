// A grid position or size in whole units; its layout is the player's (x, then y).
using System.Runtime.InteropServices;

[StructLayout(LayoutKind.Sequential)]
public struct Vector2Int {
  public int x, y;

  public Vector2Int(int x, int y) {
    this.x = x;
    this.y = y;
  }

  public static bool operator ==(Vector2Int a, Vector2Int b) { return a.x == b.x && a.y == b.y; }
  public static bool operator !=(Vector2Int a, Vector2Int b) { return !(a == b); }
  public override bool Equals(object other) { return other is Vector2Int && this == (Vector2Int)other; }
  public override int GetHashCode() { return x ^ (y << 2); }
  public override string ToString() { return "(" + x + ", " + y + ")"; }
}
