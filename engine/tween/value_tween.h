#pragma once
// A tween of one value through a getter and a setter: from the value at start (or a given
// from-value) to an end value.

#include <functional>
#include <utility>

#include "engine/tween/tween_core.h"
#include "engine/tween/tween_value.h"

namespace quarle::engine {

template <typename T>
class ValueTween final : public TweenCore {
 public:
  using Ops = TweenValue<T>;
  ValueTween(std::function<T()> getter, std::function<void(T)> setter, T endValue)
      : getter_(std::move(getter)), setter_(std::move(setter)), end_(endValue) {}

  // From: the given end value becomes the start (relative: added to the current value) and
  // the current value the end.
  void ApplyFrom(bool relative) override {
    const T current = getter_();
    start_ = relative ? Ops::Add(current, end_) : end_;
    end_ = current;
    fromApplied_ = true;
    setter_(start_);
  }
  void SetFrom(T from) {
    end_ = getter_();
    start_ = from;
    fromApplied_ = true;
    setter_(start_);
  }
  T startValue() const { return start_; }
  T endValue() const { return end_; }

 protected:
  void Startup() override {
    start_ = getter_();
    if (isRelative) end_ = Ops::Add(start_, end_);
  }
  void Apply(double eased, int loopIndex) override {
    T from = start_, to = end_;
    if (const int inc = IncrementOf(loopIndex); inc != 0) {
      const T shift = Ops::Scale(Ops::Sub(end_, start_), static_cast<float>(inc));
      from = Ops::Add(from, shift);
      to = Ops::Add(to, shift);
    }
    setter_(Ops::Lerp(from, to, eased));
  }

 private:
  std::function<T()> getter_;
  std::function<void(T)> setter_;
  T start_{};
  T end_;
};

}  // namespace quarle::engine
