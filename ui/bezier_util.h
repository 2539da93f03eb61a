#pragma once
// Points on a quadratic Bezier curve, for routes that bend.
//
//   // (1, 0.5, 0), (2, 0, 0): the start point is left out, the end point is the last.
//   auto route = BezierUtil::GetBeizerList({0, 0, 0}, {1, 1, 0}, {2, 0, 0}, 2);

#include <cstdint>
#include <vector>

#include "engine/core/math.h"

namespace quarle {

struct BezierUtil {
  // segmentNum points: element i - 1 is the curve at t = i / segmentNum, i = 1..segmentNum;
  // none for a segmentNum of 0 or less.
  static std::vector<engine::Vector3> GetBeizerList(engine::Vector3 startPoint, engine::Vector3 controlPoint,
                                                    engine::Vector3 endPoint, std::int32_t segmentNum);
  // The quadratic curve with control point p1: u^2 p0 + 2 u t p1 + t^2 p2, u = 1 - t.
  static engine::Vector3 CalculateCubicBezierPoint(float t, engine::Vector3 p0, engine::Vector3 p1,
                                                   engine::Vector3 p2);
};

}  // namespace quarle
