#pragma once
// The standard show and hide animations of UIMgr::UIAnim.

#include <cstdint>

namespace quarle {

enum class EUIAnim : std::int32_t {
  None = 0,
  FadeIn = 1,    // every graphic from alpha 0 to its alpha, 0.5 s
  FadeOut = 2,   // every graphic from its alpha to 0, 0.5 s
  ScaleIn = 3,   // the target's scale from 0 to its scale, 0.5 s, OutBack
  ScaleOut = 4,  // the target's scale from its scale to 0, 0.3 s, InBack
};

}  // namespace quarle
