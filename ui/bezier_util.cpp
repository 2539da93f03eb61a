/*
 * Samples a three-point curve at equal steps of t, which in general are not equal distances along
 * it.
 */
#include "ui/bezier_util.h"

namespace quarle {

std::vector<engine::Vector3> BezierUtil::GetBeizerList(engine::Vector3 startPoint,
                                                       engine::Vector3 controlPoint, engine::Vector3 endPoint,
                                                       std::int32_t segmentNum) {
  std::vector<engine::Vector3> points;
  if (segmentNum <= 0) return points;
  points.reserve(static_cast<std::size_t>(segmentNum));
  for (std::int32_t i = 1; i <= segmentNum; ++i) {
    // Integer division would give 0 for every i below segmentNum. The last t is exactly 1.
    const float t = static_cast<float>(i) / static_cast<float>(segmentNum);
    points.push_back(CalculateCubicBezierPoint(t, startPoint, controlPoint, endPoint));
  }
  return points;
}

engine::Vector3 BezierUtil::CalculateCubicBezierPoint(float t, engine::Vector3 p0, engine::Vector3 p1,
                                                      engine::Vector3 p2) {
  const float u = 1 - t;
  // At t = 0.5 the weights are 0.25, 0.5 and 0.25; they sum to 1 for every t.
  return p0 * (u * u) + p1 * (2 * u * t) + p2 * (t * t);
}

}  // namespace quarle
