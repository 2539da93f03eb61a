#pragma once
// Scenes for the renderer's tests, built in code on a player with a small screen.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/bundle/png_codec.h"
#include "engine/core/assets.h"
#include "engine/core/game_object.h"
#include "engine/core/player.h"
#include "engine/core/rect_transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "tests/engine/render/picture_compare.h"

namespace quarle::engine::testing {

class RenderTest : public ::testing::Test {
 protected:
  RenderTest();

  void SetScreen(int w, int h) {
    player.device().screenWidth = w;
    player.device().screenHeight = h;
  }
  GameObject* MakeOverlayCanvas(const char* name = "Canvas");
  static GameObject* MakeRect(const char* name, GameObject* parent, Vector2 size, Vector2 position = {});
  // Anchors (0,0)-(1,1): the rectangle covers its parent.
  static GameObject* MakeStretched(const char* name, GameObject* parent);
  static Image* AddImage(GameObject* o, Color color, std::shared_ptr<Sprite> sprite = nullptr);
  static Text* AddText(GameObject* o, const std::string& text, int size, Color color,
                       TextAnchor alignment = TextAnchor::MiddleCenter);
  // A texture whose every pixel is pixel(x, y) (y from the bottom).
  template <typename F>
  static std::shared_ptr<Texture2D> MakeTexture(int w, int h, F pixel);
  static std::shared_ptr<Sprite> WholeSprite(std::shared_ptr<Texture2D> texture, SpriteBorder border = {});

  // The scene of the golden picture: a background, an image, a sliced sprite stretched
  // wide, Latin and Chinese text, a progress bar, and a dialog with a title, wrapped text
  // and two buttons, under a canvas scaled from a 720 x 1280 design.
  void BuildGoldenScene();
  // Renders one frame of the current scene off-screen.
  PngImage Shoot();

  Player player;
};

template <typename F>
std::shared_ptr<Texture2D> RenderTest::MakeTexture(int w, int h, F pixel) {
  auto t = std::make_shared<Texture2D>("texture", w, h);
  t->rgba.resize(static_cast<std::size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const Color32 c = pixel(x, y);
      std::uint8_t* p = t->rgba.data() + (static_cast<std::size_t>(y) * w + x) * 4;
      p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
    }
  return t;
}

}  // namespace quarle::engine::testing
