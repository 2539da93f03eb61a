/*
 * Opens a desktop window for a picture of fixed logical size, shows frames in it and turns SDL
 * events into calls on the player. Open builds the SDL window, its software renderer and the
 * screen renderer in that order, and the destructor takes them down in reverse. PumpInput drains
 * SDL's queue through Handle, which forwards quit, focus, touch and key changes and corrects the
 * window's shape after a resize. Touch positions and aspect both come from the screen renderer's
 * logical size, which stays the same while the window's own size changes.
 */
#include "engine/render/render_window.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "engine/core/player.h"

namespace quarle::engine {
namespace {

[[noreturn]] void Fail(const std::string& what) { throw std::runtime_error(what + ": " + SDL_GetError()); }

// The share of the desktop's usable area that the window may take.
constexpr float kDesktopShare = 0.9f;

// Several SDL keys may share one code, as both Enter keys do. None marks a key the player isn't
// told about; Handle drops it.
KeyCode KeyOf(SDL_Keycode key) {
  switch (key) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      return KeyCode::Escape;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return KeyCode::Return;
    case SDLK_SPACE:
      return KeyCode::Space;
    case SDLK_BACKSPACE:
      return KeyCode::Backspace;
    case SDLK_UP:
      return KeyCode::UpArrow;
    case SDLK_DOWN:
      return KeyCode::DownArrow;
    case SDLK_LEFT:
      return KeyCode::LeftArrow;
    case SDLK_RIGHT:
      return KeyCode::RightArrow;
    default:
      return KeyCode::None;
  }
}

}  // namespace

std::unique_ptr<RenderWindow> RenderWindow::Open(const std::string& title, int width, int height) {
  if (width <= 0 || height <= 0)
    throw std::runtime_error("no window of " + std::to_string(width) + "x" + std::to_string(height));
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0 && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    Fail("cannot start SDL's video");
  // Without a display SDL falls back to its off-screen driver, and a window would run where
  // nobody sees it; only a run that asks for that driver (tests) gets one.
  const char* driver = SDL_GetCurrentVideoDriver();
  // A variable that is set but empty counts as not asked for.
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  if (driver != nullptr && (asked == nullptr || *asked == '\0') &&
      (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0))
    throw std::runtime_error(
        "no display to show a window on (set DISPLAY or WAYLAND_DISPLAY); --screenshot takes pictures "
        "without one");
  // Stays 1 when the display's bounds can't be read. Otherwise the tighter side decides and the
  // picture is never enlarged: 1000x2000 on a usable 1920x1000 gives min(1, 1.728, 0.45) = 0.45, a
  // window of about 450x900.
  float scale = 1;
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0)
    scale = std::min({1.0f, kDesktopShare * static_cast<float>(usable.w) / static_cast<float>(width),
                      kDesktopShare * static_cast<float>(usable.h) / static_cast<float>(height)});
  const int w = std::max(1, static_cast<int>(static_cast<float>(width) * scale));
  const int h = std::max(1, static_cast<int>(static_cast<float>(height) * scale));
  SDL_Window* window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                        SDL_WINDOW_RESIZABLE);
  if (window == nullptr) Fail("cannot open a window");
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (renderer == nullptr) {
    SDL_DestroyWindow(window);
    Fail("cannot make the window's renderer");
  }
  // Takes the full logical size, not the scaled w and h, so a smaller window doesn't change the
  // coordinates the player works in.
  auto screen = ScreenRenderer::ForRenderer(renderer, width, height);
  return std::unique_ptr<RenderWindow>(new RenderWindow(window, std::move(screen), renderer));
}

RenderWindow::RenderWindow(SDL_Window* window, std::unique_ptr<ScreenRenderer> screen, SDL_Renderer* renderer)
    : window_(window), renderer_(renderer), screen_(std::move(screen)) {}

RenderWindow::~RenderWindow() {
  // The screen renderer draws through renderer_, so it has to go before the renderer, and the
  // renderer before its window.
  screen_.reset();
  SDL_DestroyRenderer(renderer_);
  SDL_DestroyWindow(window_);
}

int RenderWindow::windowWidth() const {
  int w = 0;
  SDL_GetWindowSize(window_, &w, nullptr);
  return w;
}

int RenderWindow::windowHeight() const {
  int h = 0;
  SDL_GetWindowSize(window_, nullptr, &h);
  return h;
}

std::uint32_t RenderWindow::windowId() const { return SDL_GetWindowID(window_); }

// Flips y from SDL's top-down to bottom-up and aims at the pixel's centre: with a height of 1920,
// y = 0 becomes 1919.5 and y = 1919 becomes 0.5. Clamping keeps a drag that leaves the picture on
// its edge.
Vector2 RenderWindow::ScreenPoint(float logicalX, float logicalY) const {
  const float w = static_cast<float>(screen_->width()), h = static_cast<float>(screen_->height());
  const float x = std::clamp(logicalX, 0.0f, w - 1), y = std::clamp(logicalY, 0.0f, h - 1);
  return {x + 0.5f, h - y - 0.5f};
}

void RenderWindow::PumpInput(Player& player) {
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) Handle(event, player);
}

void RenderWindow::Handle(const SDL_Event& event, Player& player) {
  switch (event.type) {
    case SDL_QUIT:
      player.Quit();
      break;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          player.Quit();
          break;
        // A window in the background is an application in the background.
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          player.SetFocus(true);
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          player.SetFocus(false);
          break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          KeepAspect(event.window.data1, event.window.data2);
          break;
        default:
          break;
      }
      break;
    case SDL_MOUSEBUTTONDOWN: {
      if (event.button.button != SDL_BUTTON_LEFT) break;
      // A press in the bars beside a scaled picture touches nothing.
      const float x = static_cast<float>(event.button.x), y = static_cast<float>(event.button.y);
      if (x < 0 || y < 0 || x >= static_cast<float>(screen_->width()) ||
          y >= static_cast<float>(screen_->height()))
        break;
      // Links the three mouse events: Moved and Ended are queued only after a Began, so a press
      // that started in the bars stays silent through its drag and release.
      pressed_ = true;
      player.QueueTouch({0, ScreenPoint(x, y), TouchPhase::Began});
      break;
    }
    case SDL_MOUSEMOTION:
      if (pressed_)
        player.QueueTouch(
            {0, ScreenPoint(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)),
             TouchPhase::Moved});
      break;
    case SDL_MOUSEBUTTONUP:
      // No bounds check here, unlike the press: a release outside the picture must still end the
      // touch.
      if (event.button.button != SDL_BUTTON_LEFT || !pressed_) break;
      pressed_ = false;
      player.QueueTouch({0,
                         ScreenPoint(static_cast<float>(event.button.x), static_cast<float>(event.button.y)),
                         TouchPhase::Ended});
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const KeyCode key = KeyOf(event.key.keysym.sym);
      // Auto-repeat is dropped, so a held key reaches the player as one KeyDown.
      if (key == KeyCode::None || event.key.repeat != 0) break;
      if (event.type == SDL_KEYDOWN)
        player.KeyDown(key);
      else
        player.KeyUp(key);
      break;
    }
    default:
      break;
  }
}

void RenderWindow::KeepAspect(int width, int height) {
  // The device's shape: the width follows the height the person gave the window. The size
  // this sets comes back as one more event, which already has the shape and changes nothing.
  if (width <= 0 || height <= 0) return;
  const double aspect = static_cast<double>(screen_->width()) / screen_->height();
  const int fitted = std::max(1, static_cast<int>(std::lround(height * aspect)));
  // With a 1080x1920 picture, a window dragged to 700x960 becomes 540x960. The one-pixel tolerance
  // keeps rounding from causing another resize.
  if (std::abs(fitted - width) > 1) SDL_SetWindowSize(window_, fitted, height);
}

void RenderWindow::Present() {
  screen_->Render();
  SDL_RenderPresent(renderer_);
}

}  // namespace quarle::engine
