#pragma once
// Where the display cutouts come from. SDKManager::GetCutouts answers with GetCutouts().

#include <vector>

#include "engine/core/math.h"

namespace quarle {

struct CutoutReader {
  // The engine's display cutouts (screen pixels, origin bottom-left) when it reports any.
  // Otherwise, on Android 9 (API level 28) and later, the bounding rectangles of the
  // window's display cutout as (left, top, width, height) in Android's screen pixels
  // (origin top-left). Empty when neither has any; a step of the window chain that
  // yields nothing ends the walk with what was collected.
  static std::vector<engine::Rect> GetCutouts();
};

}  // namespace quarle
