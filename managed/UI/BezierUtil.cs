// Points on a quadratic Bezier curve, for routes that bend:
//   Vector3[] route = BezierUtil.GetBeizerList(start, control, end, 8);   // 8 points, end last
public static class BezierUtil {
  // segmentNum points: element i - 1 is the curve at t = i / segmentNum; the start point is
  // left out and the end point is the last. None for a segmentNum of 0 or less.
  public static Vector3[] GetBeizerList(Vector3 startPoint, Vector3 controlPoint, Vector3 endPoint, int segmentNum) {
    var points = new Vector3[segmentNum > 0 ? segmentNum : 0];
    Quarle.Native.PathNative.GetBeizerList(ref startPoint, ref controlPoint, ref endPoint, points);
    return points;
  }

  // u^2 p0 + 2 u t p1 + t^2 p2 with u = 1 - t: the quadratic curve with control point p1.
  public static Vector3 CalculateCubicBezierPoint(float t, Vector3 p0, Vector3 p1, Vector3 p2) {
    Vector3 point;
    Quarle.Native.PathNative.CalculateCubicBezierPoint(t, ref p0, ref p1, ref p2, out point);
    return point;
  }
}
