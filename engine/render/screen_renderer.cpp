/*
 * Draws the player's scene through an SDL renderer, into its own surface or a window, and reads
 * pictures back from the surface. Render updates the canvases, clears to black, carries out the
 * steps from CollectDrawSteps, paints the cutouts and ends the texture cache's frame. Draw takes a
 * step's corners from local to world space through Affine, then to the screen through the step's
 * camera, and hands the mesh to MeshDrawer. The engine counts positions and texture coordinates
 * from the bottom and SDL from the top, so y is flipped where the two meet.
 */
#include "engine/render/screen_renderer.h"

#include <SDL2/SDL.h>

#include <stdexcept>
#include <vector>

#include "engine/core/time.h"
#include "engine/io/file_io.h"
#include "engine/render/draw_order.h"
#include "engine/render/mesh_drawer.h"
#include "engine/render/texture_cache.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/sprite_renderer.h"
#include "engine/ui/transform_space.h"

namespace quarle::engine {
namespace {

// A transform's local-to-world map as an affine one: the player's transforms compose
// position, rotation and scale per level, so three axes and an origin describe it exactly.
struct Affine {
  Vector3 origin, x, y, z;
  // The axes are differences from the origin, so they keep rotation and scale but not position.
  // For an unrotated transform at (5, 0, 0) with scale 2, origin is (5, 0, 0) and x is (2, 0, 0),
  // so local (3, 0, 0) maps to (11, 0, 0). Each vertex then needs no further TransformPoint call.
  explicit Affine(const Transform& t) {
    origin = TransformPoint(t, {0, 0, 0});
    x = TransformPoint(t, {1, 0, 0}) - origin;
    y = TransformPoint(t, {0, 1, 0}) - origin;
    z = TransformPoint(t, {0, 0, 1}) - origin;
  }
  Vector3 operator()(Vector3 p) const { return origin + x * p.x + y * p.y + z * p.z; }
};

SDL_Color ToSdl(Color32 c) { return {c.r, c.g, c.b, c.a}; }

}  // namespace

std::unique_ptr<ScreenRenderer> ScreenRenderer::Offscreen(int width, int height) {
  if (width <= 0 || height <= 0)
    throw std::runtime_error("screen: no picture of " + std::to_string(width) + "x" + std::to_string(height));
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (surface == nullptr)
    throw std::runtime_error(std::string("screen: cannot make the surface: ") + SDL_GetError());
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  if (renderer == nullptr) {
    // No ScreenRenderer owns the surface yet, so it must be freed here before the throw.
    SDL_FreeSurface(surface);
    throw std::runtime_error(std::string("screen: cannot make the software renderer: ") + SDL_GetError());
  }
  return std::unique_ptr<ScreenRenderer>(new ScreenRenderer(surface, renderer, true, width, height));
}

// The caller keeps ownership of `renderer` and must destroy it after this object, whose textures
// live in it.
std::unique_ptr<ScreenRenderer> ScreenRenderer::ForRenderer(SDL_Renderer* renderer, int width, int height) {
  SDL_RenderSetLogicalSize(renderer, width, height);
  return std::unique_ptr<ScreenRenderer>(new ScreenRenderer(nullptr, renderer, false, width, height));
}

ScreenRenderer::ScreenRenderer(SDL_Surface* surface, SDL_Renderer* renderer, bool ownsRenderer, int width,
                               int height)
    : surface_(surface),
      renderer_(renderer),
      ownsRenderer_(ownsRenderer),
      width_(width),
      height_(height),
      textures_(std::make_unique<TextureCache>(renderer)),
      drawer_(std::make_unique<MeshDrawer>(renderer)) {
  // Blending applies to shapes without a texture, so translucent vertex colours let the picture
  // below show through.
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

ScreenRenderer::~ScreenRenderer() {
  textures_.reset();  // its textures belong to the renderer
  // The surface is freed last because the software renderer draws into it.
  if (ownsRenderer_) SDL_DestroyRenderer(renderer_);
  if (surface_ != nullptr) SDL_FreeSurface(surface_);
}

void ScreenRenderer::Render() {
  // Must come before the steps are collected, so that they are drawn from canvases that are up to
  // date.
  Canvas::ForceUpdateCanvases();
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  for (const DrawStep& step : CollectDrawSteps()) Draw(step);
  // The last step may have left its camera's clip rectangle set, which would cut off the cutouts.
  SDL_RenderSetClipRect(renderer_, nullptr);
  if (drawCutouts) {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    for (const Rect& c : Screen::cutouts()) {
      // Cutouts are in screen pixels from the bottom-left corner.
      const SDL_FRect r{c.x, static_cast<float>(height_) - c.yMax(), c.width, c.height};
      SDL_RenderFillRectF(renderer_, &r);
    }
  }
  // SDL may queue draw calls; this carries them out before the cache ends its frame.
  SDL_RenderFlush(renderer_);
  textures_->EndFrame();
}

void ScreenRenderer::Draw(const DrawStep& step) {
  const Camera* camera = step.camera;
  // Screen points are pixels from the bottom-left corner; SDL's run from the top-left.
  const auto toSdl = [&](Vector3 world) {
    // Without a camera, world positions already are screen pixels.
    const Vector3 s = camera != nullptr ? camera->WorldToScreenPoint(world) : world;
    return SDL_FPoint{s.x, static_cast<float>(height_) - s.y};
  };
  // Set for each step, because consecutive steps can belong to different cameras and the renderer
  // keeps its last clip.
  if (camera != nullptr) {
    const Rect view = camera->pixelRect();
    const SDL_Rect clip{static_cast<int>(view.x), static_cast<int>(static_cast<float>(height_) - view.yMax()),
                        static_cast<int>(view.width), static_cast<int>(view.height)};
    SDL_RenderSetClipRect(renderer_, &clip);
  } else {
    SDL_RenderSetClipRect(renderer_, nullptr);
  }

  if (step.kind == DrawStep::Kind::ClearCamera) {
    // CollectDrawSteps gives each clear step a camera, so it is not tested for nullptr. With other
    // clear flags, what earlier cameras drew stays.
    if (camera->clearFlags == CameraClearFlags::Skybox ||
        camera->clearFlags == CameraClearFlags::SolidColor) {
      const Color32 c = Color32::FromColor(camera->backgroundColor);
      SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, 255);
      // A fill obeys the clip rectangle, so only this camera's viewport is painted;
      // SDL_RenderClear would wipe the whole target.
      SDL_RenderFillRect(renderer_, nullptr);
    }
    return;
  }

  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
  SDL_Texture* texture = nullptr;
  MeshDrawer::TexelSize size;
  if (step.kind == DrawStep::Kind::Graphic) {
    Graphic& g = *step.graphic;
    const UIMesh& mesh = g.mesh();
    if (mesh.vertices.empty() || mesh.indices.empty()) return;
    // Read after the mesh: a text's glyphs take their atlas places while it is rebuilt.
    if (Texture2D* t = g.mainTexture()) {
      texture = textures_->Get(*t);
      size = {t->width, t->height};
    }
    const Affine toWorld(*g.transform());
    vertices.reserve(mesh.vertices.size());
    for (const UIVertex& v : mesh.vertices)
      vertices.push_back({toSdl(toWorld(v.position)), ToSdl(v.color), {v.uv0.x, 1 - v.uv0.y}});
    indices = mesh.indices;
  } else {
    const SpriteRenderer& r = *step.sprite;
    const std::shared_ptr<Sprite> sprite = r.sprite();
    // The size test also guards the divisions by pixelsPerUnit below.
    if (!sprite || !sprite->texture || sprite->pixelsPerUnit <= 0) return;
    texture = textures_->Get(*sprite->texture);
    size = {sprite->texture->width, sprite->texture->height};
    const float w = sprite->rect.width / sprite->pixelsPerUnit,
                h = sprite->rect.height / sprite->pixelsPerUnit;
    // The pivot is a fraction of the sprite's size and lands on the local origin. A 200x100 pixel
    // sprite at 100 pixels per unit with pivot (0.5, 0.5) is 2 by 1 units, with its lower left
    // corner at (-1, -0.5).
    const float x0 = -sprite->pivot.x * w, y0 = -sprite->pivot.y * h;
    const float tw = static_cast<float>(sprite->texture->width),
                th = static_cast<float>(sprite->texture->height);
    float u0 = sprite->rect.xMin() / tw, u1 = sprite->rect.xMax() / tw;
    float v0 = sprite->rect.yMin() / th, v1 = sprite->rect.yMax() / th;
    // The corners stay put and only the texture coordinates swap. On an upright sprite MeshDrawer
    // finds the larger u at the left and makes a flipped copy.
    if (r.flipX) std::swap(u0, u1);
    if (r.flipY) std::swap(v0, v1);
    const Affine toWorld(*r.transform());
    const SDL_Color c = ToSdl(Color32::FromColor(r.color));
    // Corners run bottom-left, top-left, top-right, bottom-right.
    vertices = {{toSdl(toWorld({x0, y0, 0})), c, {u0, 1 - v0}},
                {toSdl(toWorld({x0, y0 + h, 0})), c, {u0, 1 - v1}},
                {toSdl(toWorld({x0 + w, y0 + h, 0})), c, {u1, 1 - v1}},
                {toSdl(toWorld({x0 + w, y0, 0})), c, {u1, 1 - v0}}};
    // The triangles share the diagonal from corner 0 to corner 2 and miss opposite corners, as
    // DrawAsRectangle requires. An upright sprite can thus become one texture copy, while a tilted
    // one is drawn as triangles.
    indices = {0, 1, 2, 2, 3, 0};
  }
  (*drawer_)(texture, size, vertices, indices);
}

PngImage ScreenRenderer::ReadPixels() const {
  PngImage image;
  image.width = width_;
  image.height = height_;
  const std::size_t stride = static_cast<std::size_t>(width_) * 4;
  std::vector<std::uint8_t> top(stride * static_cast<std::size_t>(height_));
  // A window shows the picture scaled to the desktop; pictures come from off-screen renderers.
  if (surface_ == nullptr) throw std::runtime_error("screen: a window's renderer keeps no picture to read");
  SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, top.data(), static_cast<int>(stride));
  image.rgba.resize(top.size());
  // SDL delivers the top row first, while the image stores the bottom row first. With a height of
  // 3, row 0 goes to row 2 and row 1 stays.
  for (int y = 0; y < height_; ++y)
    std::copy_n(top.data() + static_cast<std::size_t>(y) * stride, stride,
                image.rgba.data() + static_cast<std::size_t>(height_ - 1 - y) * stride);
  return image;
}

void ScreenRenderer::SavePng(const std::string& path) const {
  // The picture is read and encoded before WriteAtomic is called, so a window's renderer throws
  // before the file is touched.
  FileIO::WriteAtomic(path, PngCodec::Encode(ReadPixels()));
}

}  // namespace quarle::engine
