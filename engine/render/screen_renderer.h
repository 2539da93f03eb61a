#pragma once
// The screen renderer: draws the current player's scene as the device's screen shows it —
// cameras with their clear colours, canvases in drawing order, the UI's meshes (images,
// sliced sprites, raw images, text from the font's glyph atlas, all after their mesh
// effects) and sprite renderers — with SDL2's renderer, one SDL_RenderGeometry call per
// mesh. By default it draws into an off-screen software surface (no display needed);
// RenderWindow gives it a window's renderer instead. The display cutouts of the simulated
// device are drawn black, since the panel has no pixels there: the padding that the UI's
// screen adaptation keeps around them shows in the picture. Nothing runs unless Render() is
// called: a headless run that takes no screenshot never draws.
//
//   auto screen = ScreenRenderer::Offscreen(Screen::width(), Screen::height());
//   player.Step(1 / 30.0f);
//   screen->Render();
//   screen->SavePng("shot.png");   // throws std::runtime_error saying why it cannot

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/bundle/png_codec.h"
#include "engine/core/math.h"

struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace quarle::engine {

class Mask;
class MeshDrawer;
class TextureCache;
struct DrawStep;

class ScreenRenderer {
 public:
  // Throws std::runtime_error when SDL cannot make the surface or its renderer.
  static std::unique_ptr<ScreenRenderer> Offscreen(int width, int height);
  // Draws into `renderer`, which stays the caller's; its logical size is set to width x height.
  static std::unique_ptr<ScreenRenderer> ForRenderer(SDL_Renderer* renderer, int width, int height);

  ScreenRenderer(const ScreenRenderer&) = delete;
  ScreenRenderer& operator=(const ScreenRenderer&) = delete;
  ~ScreenRenderer();

  int width() const { return width_; }
  int height() const { return height_; }
  // Draw the simulated device's cutouts (on by default).
  bool drawCutouts = true;

  // Draws one frame of the current player's scene, with the layout made current first.
  void Render();
  // What the last Render() drew, rows bottom first as textures keep them. Off-screen
  // renderers only (a window shows its picture scaled): throws std::runtime_error otherwise.
  PngImage ReadPixels() const;
  // Writes ReadPixels() as a PNG file, replacing it atomically.
  void SavePng(const std::string& path) const;

 private:
  ScreenRenderer(SDL_Surface* surface, SDL_Renderer* renderer, bool ownsRenderer, int width, int height);
  void Draw(const DrawStep& step);
  // Steps [begin, end) all under `mask`: drawn on a layer of their own, then shown on the
  // screen where the mask's graphic is opaque.
  void DrawMasked(const Mask& mask, const std::vector<DrawStep>& steps, std::size_t begin, std::size_t end);
  // A screen-sized target texture, made on first use: 0 the masked content, 1 the mask's shape.
  SDL_Texture* Layer(std::size_t which);
  // A rectangle in screen pixels from the bottom-left corner as SDL's, from the top-left,
  // widened to whole pixels.
  SDL_Rect ToSdlRect(Rect r) const;

  SDL_Surface* surface_ = nullptr;  // the off-screen target, or nullptr for a window
  SDL_Renderer* renderer_ = nullptr;
  bool ownsRenderer_ = false;
  int width_ = 0, height_ = 0;
  std::unique_ptr<TextureCache> textures_;
  std::unique_ptr<MeshDrawer> drawer_;
  std::array<SDL_Texture*, 2> layers_{};
  bool drawingMaskShape_ = false;  // DrawMasked draws a hidden mask graphic for its shape
};

}  // namespace quarle::engine
