#pragma once
// A desktop window that shows the player's screen and takes a person's input, so that the
// dialogs of a headless game can be clicked through. It opens at the device's screen size,
// scaled down to fit the desktop (the picture keeps the device's pixels: SDL scales it), and
// draws with the software renderer like the off-screen pictures. Input becomes what the
// player already understands:
//   left mouse button down / moved while down / up   a touch Began / Moved / Ended (finger 0),
//                                                    at the device pixel under the pointer
//   Escape or the Android back key, Return, Space, Backspace, the arrows   those keys
//   the window gains or loses focus                  the application gains or loses focus
//   the window is resized                            its width follows its height, keeping
//                                                    the device's shape
//   closing the window                               the application quits
//
//   auto window = RenderWindow::Open("Quarle", 1080, 2340);   // throws without a display
//   player.onFrameInput = [&](int) { window->PumpInput(player); };
//   player.onFrameEnd = [&](int) { window->Present(); };

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/math.h"
#include "engine/render/screen_renderer.h"

struct SDL_Window;
union SDL_Event;

namespace quarle::engine {

class Player;

class RenderWindow {
 public:
  // Throws std::runtime_error with SDL's reason when no window can be opened.
  static std::unique_ptr<RenderWindow> Open(const std::string& title, int width, int height);
  RenderWindow(const RenderWindow&) = delete;
  RenderWindow& operator=(const RenderWindow&) = delete;
  ~RenderWindow();

  // The window's size on the desktop, in desktop pixels.
  int windowWidth() const;
  int windowHeight() const;
  // SDL's id of the window, which its events carry.
  std::uint32_t windowId() const;

  // Hands the window's events since the last call to `player` as touches, keys and quit.
  void PumpInput(Player& player);
  // One event, as PumpInput hands it on (tests feed events through here).
  void Handle(const SDL_Event& event, Player& player);
  // Draws the current scene and shows it.
  void Present();

 private:
  void KeepAspect(int width, int height);
  RenderWindow(SDL_Window* window, std::unique_ptr<ScreenRenderer> screen, struct SDL_Renderer* renderer);
  // A point in the renderer's logical (device) coordinates as a screen point: pixels from
  // the bottom-left corner, at the pixel's centre.
  Vector2 ScreenPoint(float logicalX, float logicalY) const;

  SDL_Window* window_ = nullptr;
  struct SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<ScreenRenderer> screen_;
  bool pressed_ = false;
};

}  // namespace quarle::engine
