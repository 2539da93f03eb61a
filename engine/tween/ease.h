#pragma once
// Easing curves: progress t in 0..1 to eased progress (0 at 0, 1 at 1; Back and Elastic
// curves leave 0..1 on the way). The Penner curves, as every tweening library has them.

namespace quarle::engine {

enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InElastic,
  OutElastic,
  InOutElastic,
  InBack,
  OutBack,
  InOutBack,
  InBounce,
  OutBounce,
  InOutBounce,
};

// The Back curves' overshoot: about 10% past the end for OutBack.
inline constexpr float kDefaultOvershoot = 1.70158f;

// `overshoot` shapes the Back curves only. t is not clamped; 0 and 1 map exactly to 0 and 1.
double EaseValue(Ease ease, double t, double overshoot = kDefaultOvershoot);

}  // namespace quarle::engine
