#pragma once
// A player stepped with exact game time, and a UI object to tween.

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/player.h"
#include "engine/core/rect_transform.h"
#include "engine/log/engine_log.h"
#include "engine/tween/dotween.h"
#include "engine/tween/tween_shortcuts.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "tests/support/test_support.h"

namespace quarle::engine::testing {

class TweenTest : public ::testing::Test {
 protected:
  TweenTest() { EngineLog::SetConsole(false); }
  ~TweenTest() override { DOTween::KillAll(); }

  // `n` frames of `dt` seconds.
  void Frames(int n, float dt) {
    for (int i = 0; i < n; ++i) player.Step(dt);
  }
  Image* MakeImage(const char* name = "img") {
    if (canvas_ == nullptr) {
      canvas_ = GameObject::Create("Canvas", nullptr, TransformKind::Rect);
      canvas_->AddComponent<Canvas>();
    }
    return GameObject::Create(name, canvas_->transform(), TransformKind::Rect)->AddComponent<Image>();
  }

  // Frames of exact game time, however long.
  static PlayerOptions Uncapped() {
    PlayerOptions options;
    options.maximumDeltaTime = quarle::testing::kUncappedFrameStep;
    return options;
  }
  Player player{Uncapped()};

 private:
  GameObject* canvas_ = nullptr;
};

}  // namespace quarle::engine::testing
