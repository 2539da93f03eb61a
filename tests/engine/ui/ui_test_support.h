#pragma once
// A player with a screen of a chosen size and helpers to build canvases and step frames.

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/player.h"
#include "engine/core/rect_transform.h"
#include "engine/log/engine_log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite_atlas_manager.h"
#include "tests/support/test_support.h"

namespace quarle::engine::testing {

class UiTest : public ::testing::Test {
 protected:
  UiTest() {
    EngineLog::SetConsole(false);
    player.SetMaximumDeltaTime(quarle::testing::kUncappedFrameStep);  // frames of exact game time
  }
  ~UiTest() override { SpriteAtlasManager::Reset(); }

  void SetScreen(int w, int h) {
    player.device().screenWidth = w;
    player.device().screenHeight = h;
  }
  // An overlay canvas with a raycaster, laid out for the current screen.
  GameObject* MakeCanvas(const char* name = "Canvas") {
    GameObject* o = GameObject::Create(name, nullptr, TransformKind::Rect);
    o->AddComponent<Canvas>();
    o->AddComponent<GraphicRaycaster>();
    return o;
  }
  // A rectangle child stretched or placed as given (anchors at the parent's centre).
  static GameObject* MakeRect(const char* name, GameObject* parent, Vector2 size, Vector2 position = {}) {
    GameObject* o = GameObject::Create(name, parent->transform(), TransformKind::Rect);
    o->rectTransform()->SetSizeDelta(size);
    o->rectTransform()->SetAnchoredPosition(position);
    return o;
  }
  void Frame(float dt = 1.0f / 30) { player.Step(dt); }

  Player player;
};

}  // namespace quarle::engine::testing
