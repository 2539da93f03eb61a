// The window of `quarle play --window`, on SDL's off-screen video driver (no display): its
// size on the desktop, and a person's mouse and keys as the player's touches, keys and quit.

#include "engine/render/render_window.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic_raycaster.h"
#include "tests/engine/render/render_scene.h"

namespace quarle::engine::testing {
namespace {

class RenderWindowTest : public RenderTest {
 protected:
  RenderWindowTest() {
    // The off-screen driver's desktop is 1024 x 768.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // SDL would show the window's software picture through a hidden GL renderer, Mesa's
    // llvmpipe here: slow to start, and what Mesa keeps for itself once SDL unloads it again
    // is out of LeakSanitizer's sight and reads as a leak of every window. The plain window
    // surface shows the same picture.
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
    SetScreen(1080, 2340);
  }
  static SDL_Event Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = x, e.motion.y = y;
    } else {
      e.button.x = x, e.button.y = y, e.button.button = button;
    }
    return e;
  }
  static SDL_Event Key(Uint32 type, SDL_Keycode key) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    return e;
  }
};

TEST_F(RenderWindowTest, TheWindowKeepsTheScreensShapeScaledToFitTheDesktop) {
  auto window = RenderWindow::Open("test", 1080, 2340);
  EXPECT_LE(window->windowHeight(), static_cast<int>(0.9 * 768));
  EXPECT_GE(window->windowHeight(), static_cast<int>(0.9 * 768) - 1);
  EXPECT_NEAR(static_cast<double>(window->windowWidth()) / window->windowHeight(), 1080.0 / 2340.0, 0.01);
  auto small = RenderWindow::Open("small", 200, 300);
  EXPECT_EQ(small->windowWidth(), 200) << "a screen that fits is shown at its own size";
  EXPECT_THROW(RenderWindow::Open("none", 0, 10), std::runtime_error);
}

TEST_F(RenderWindowTest, MouseAndKeysBecomeTheTouchesAndKeysOfTheNextFrame) {
  auto window = RenderWindow::Open("test", 1080, 2340);
  // Event positions are in device pixels (SDL scales the window's to them), y down.
  window->Handle(Mouse(SDL_MOUSEMOTION, 5, 5), player);  // no button: no touch
  window->Handle(Mouse(SDL_MOUSEBUTTONDOWN, 100, 200, SDL_BUTTON_RIGHT), player);
  window->Handle(Mouse(SDL_MOUSEBUTTONDOWN, 100, 200), player);
  window->Handle(Mouse(SDL_MOUSEMOTION, 130, 260), player);
  window->Handle(Mouse(SDL_MOUSEBUTTONUP, 140, 270), player);
  window->Handle(Key(SDL_KEYDOWN, SDLK_ESCAPE), player);
  window->Handle(Key(SDL_KEYDOWN, SDLK_DOWN), player);
  window->Handle(Key(SDL_KEYDOWN, SDLK_F1), player);  // no key of the player's
  player.Step(1.0f / 30);
  ASSERT_EQ(player.touches().size(), 3u);
  EXPECT_EQ(player.touches()[0].phase, TouchPhase::Began);
  EXPECT_EQ(player.touches()[0].position, (Vector2{100.5f, 2340 - 200 - 0.5f})) << "from the bottom-left";
  EXPECT_EQ(player.touches()[1].phase, TouchPhase::Moved);
  EXPECT_EQ(player.touches()[2].phase, TouchPhase::Ended);
  EXPECT_EQ(player.touches()[2].position, (Vector2{140.5f, 2340 - 270 - 0.5f}));
  EXPECT_TRUE(player.GetKeyDown(KeyCode::Escape)) << "Escape is the back key";
  EXPECT_TRUE(player.GetKeyDown(KeyCode::DownArrow));
  window->Handle(Mouse(SDL_MOUSEBUTTONUP, 140, 270), player);  // not pressed: no touch
  window->Handle(Key(SDL_KEYUP, SDLK_ESCAPE), player);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  window->Handle(quit, player);
  player.Step(1.0f / 30);
  EXPECT_TRUE(player.touches().empty());
  EXPECT_TRUE(player.GetKeyUp(KeyCode::Escape));
  EXPECT_TRUE(player.quitRequested()) << "closing the window quits";
}

TEST_F(RenderWindowTest, FocusReachesTheGameAndAResizedWindowKeepsTheDevicesShape) {
  auto window = RenderWindow::Open("test", 1080, 2340);
  struct Focus : Component {
    std::vector<bool> seen;
    void OnApplicationFocus(bool focus) override { seen.push_back(focus); }
  };
  auto* focus = GameObject::Create("Focus")->AddComponent<Focus>();
  const auto windowEvent = [](Uint8 which, int w = 0, int h = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = which, e.window.data1 = w, e.window.data2 = h;
    return e;
  };
  player.Step(1.0f / 30);
  window->Handle(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), player);
  player.Step(1.0f / 30);
  window->Handle(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), player);
  player.Step(1.0f / 30);
  EXPECT_EQ(focus->seen, (std::vector<bool>{false, true}));

  // Dragged to 600 x 400: as tall as asked, as wide as the device's shape makes it.
  window->Handle(windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 600, 400), player);
  EXPECT_EQ(window->windowHeight(), 400);
  EXPECT_NEAR(window->windowWidth(), 400 * 1080.0 / 2340.0, 1);
}

TEST_F(RenderWindowTest, AClickInTheScaledWindowPressesTheButtonDrawnThere) {
  GameObject::Create("EventSystem")->AddComponent<EventSystem>();
  GameObject* canvas = MakeOverlayCanvas();
  canvas->AddComponent<GraphicRaycaster>();
  // A button in the top-right quarter of the screen.
  GameObject* button = MakeRect("Button", canvas, {540, 585}, {270, 877});
  AddImage(button, {1, 0, 0, 1});
  int clicks = 0;
  button->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
  auto window = RenderWindow::Open("test", 1080, 2340);
  player.Step(1.0f / 30);
  window->Present();
  // Three quarters across and one eighth down the window, in the window's own pixels: SDL's
  // scaling takes them to the device pixels under them.
  const int x = window->windowWidth() * 3 / 4, y = window->windowHeight() / 8;
  for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
    SDL_Event e = Mouse(type, x, y);
    e.button.windowID = window->windowId();
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    SDL_PushEvent(&e);
  }
  player.onFrameInput = [&](int) { window->PumpInput(player); };
  player.Step(1.0f / 30);
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace quarle::engine::testing
