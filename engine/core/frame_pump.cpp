#include "engine/core/frame_pump.h"

#include <algorithm>
#include <vector>

namespace quarle::engine {
namespace {
std::vector<FramePump::Step>& Steps() {
  static std::vector<FramePump::Step> steps;
  return steps;
}
}  // namespace

void FramePump::Register(Step step) {
  auto& steps = Steps();
  if (std::find(steps.begin(), steps.end(), step) == steps.end()) steps.push_back(step);
}

void FramePump::Unregister(Step step) {
  auto& steps = Steps();
  steps.erase(std::remove(steps.begin(), steps.end(), step), steps.end());
}

void FramePump::RunAll() {
  // A step may register another one; index so the new one runs in the same pass.
  auto& steps = Steps();
  for (std::size_t i = 0; i < steps.size(); ++i) steps[i]();
}

std::size_t FramePump::Count() { return Steps().size(); }

}  // namespace quarle::engine
