#include "engine/render/screen_renderer.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <optional>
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
#include "engine/ui/ui_mask.h"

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
  for (SDL_Texture* layer : layers_)
    if (layer != nullptr) SDL_DestroyTexture(layer);
  if (ownsRenderer_) SDL_DestroyRenderer(renderer_);
  if (surface_ != nullptr) SDL_FreeSurface(surface_);
}

void ScreenRenderer::Render() {
  Canvas::ForceUpdateCanvases();
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  const std::vector<DrawStep> steps = CollectDrawSteps();
  for (std::size_t i = 0; i < steps.size();) {
    // A run of graphics under one graphic mask is drawn apart and shown through the mask.
    const Mask* mask = steps[i].kind == DrawStep::Kind::Graphic ? MaskAbove(*steps[i].graphic) : nullptr;
    std::size_t end = i + 1;
    while (mask != nullptr && end < steps.size() && steps[end].kind == DrawStep::Kind::Graphic &&
           MaskAbove(*steps[end].graphic) == mask)
      ++end;
    if (mask != nullptr)
      DrawMasked(*mask, steps, i, end);
    else
      Draw(steps[i]);
    i = end;
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
  if (drawCutouts) {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    for (const Rect& c : Screen::cutouts()) {
      // Cutouts are in screen pixels from the bottom-left corner.
      const SDL_FRect r{c.x, static_cast<float>(height_) - c.yMax(), c.width, c.height};
      SDL_RenderFillRectF(renderer_, &r);
    }
  }
  SDL_RenderFlush(renderer_);
  textures_->EndFrame();
}

SDL_Rect ScreenRenderer::ToSdlRect(Rect r) const {
  const int x0 = static_cast<int>(std::floor(r.xMin())), x1 = static_cast<int>(std::ceil(r.xMax()));
  const int y0 = static_cast<int>(std::floor(static_cast<float>(height_) - r.yMax()));
  const int y1 = static_cast<int>(std::ceil(static_cast<float>(height_) - r.yMin()));
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

void ScreenRenderer::Draw(const DrawStep& step) {
  const Camera* camera = step.camera;
  // Screen points are pixels from the bottom-left corner; SDL's run from the top-left.
  const auto toSdl = [&](Vector3 world) {
    const Vector3 s = camera != nullptr ? camera->WorldToScreenPoint(world) : world;
    return SDL_FPoint{s.x, static_cast<float>(height_) - s.y};
  };
  // The camera's viewport, cut by the masks above a graphic.
  Rect visible = camera != nullptr ? camera->pixelRect()
                                   : Rect{0, 0, static_cast<float>(width_), static_cast<float>(height_)};
  if (step.kind == DrawStep::Kind::Graphic) {
    if (const std::optional<Rect> masked = MaskClip(*step.graphic, camera)) {
      const float x0 = std::max(visible.xMin(), masked->xMin()),
                  x1 = std::min(visible.xMax(), masked->xMax());
      const float y0 = std::max(visible.yMin(), masked->yMin()),
                  y1 = std::min(visible.yMax(), masked->yMax());
      if (x1 <= x0 || y1 <= y0) return;  // masked away entirely
      visible = {x0, y0, x1 - x0, y1 - y0};
    }
    // A graphic mask that does not show its graphic still gives its shape (DrawMasked).
    const Mask* own = step.graphic->GetComponent<Mask>();
    if (own != nullptr && own->isActiveAndEnabled() && !own->showMaskGraphic && !drawingMaskShape_) return;
  }
  const SDL_Rect clip = ToSdlRect(visible);
  SDL_RenderSetClipRect(renderer_, &clip);

  if (step.kind == DrawStep::Kind::ClearCamera) {
    if (camera->clearFlags == CameraClearFlags::Skybox ||
        camera->clearFlags == CameraClearFlags::SolidColor) {
      const Color32 c = Color32::FromColor(camera->backgroundColor);
      SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, 255);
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
    if (!sprite || !sprite->texture || sprite->pixelsPerUnit <= 0) return;
    texture = textures_->Get(*sprite->texture);
    size = {sprite->texture->width, sprite->texture->height};
    const float w = sprite->rect.width / sprite->pixelsPerUnit,
                h = sprite->rect.height / sprite->pixelsPerUnit;
    const float x0 = -sprite->pivot.x * w, y0 = -sprite->pivot.y * h;
    const float tw = static_cast<float>(sprite->texture->width),
                th = static_cast<float>(sprite->texture->height);
    float u0 = sprite->rect.xMin() / tw, u1 = sprite->rect.xMax() / tw;
    float v0 = sprite->rect.yMin() / th, v1 = sprite->rect.yMax() / th;
    if (r.flipX) std::swap(u0, u1);
    if (r.flipY) std::swap(v0, v1);
    const Affine toWorld(*r.transform());
    const SDL_Color c = ToSdl(Color32::FromColor(r.color));
    vertices = {{toSdl(toWorld({x0, y0, 0})), c, {u0, 1 - v0}},
                {toSdl(toWorld({x0, y0 + h, 0})), c, {u0, 1 - v1}},
                {toSdl(toWorld({x0 + w, y0 + h, 0})), c, {u1, 1 - v1}},
                {toSdl(toWorld({x0 + w, y0, 0})), c, {u1, 1 - v0}}};
    indices = {0, 1, 2, 2, 3, 0};
  }
  (*drawer_)(texture, size, vertices, indices);
}

SDL_Texture* ScreenRenderer::Layer(std::size_t which) {
  SDL_Texture*& layer = layers_[which];
  if (layer == nullptr) {
    layer = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, width_, height_);
    if (layer == nullptr)
      throw std::runtime_error(std::string("screen: cannot make a mask layer: ") + SDL_GetError());
    SDL_SetTextureBlendMode(layer, SDL_BLENDMODE_BLEND);
  }
  return layer;
}

void ScreenRenderer::DrawMasked(const Mask& mask, const std::vector<DrawStep>& steps, std::size_t begin,
                                std::size_t end) {
  const Camera* camera = steps[begin].camera;
  // Only the mask's rectangle (within the masks above it) can show anything.
  const Graphic& shape = *mask.graphic();
  std::optional<Rect> area = MaskClip(*steps[begin].graphic, camera);
  SDL_Rect box = area ? ToSdlRect(*area) : SDL_Rect{0, 0, width_, height_};
  const SDL_Rect screen{0, 0, width_, height_};
  if (SDL_IntersectRect(&box, &screen, &box) == SDL_FALSE) return;

  // The masked graphics on a clear layer, the mask's graphic alone on another.
  SDL_Texture* content = Layer(0);
  SDL_Texture* alpha = Layer(1);
  const auto drawOn = [&](SDL_Texture* layer, const auto& draw) {
    SDL_SetRenderTarget(renderer_, layer);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    draw();
    SDL_RenderFlush(renderer_);
  };
  std::vector<std::uint8_t> shown(static_cast<std::size_t>(box.w) * box.h * 4), cut(shown.size());
  drawOn(content, [&] {
    for (std::size_t i = begin; i < end; ++i) Draw(steps[i]);
  });
  SDL_RenderReadPixels(renderer_, &box, SDL_PIXELFORMAT_RGBA32, shown.data(), box.w * 4);
  drawOn(alpha, [&] {
    drawingMaskShape_ = true;
    Draw({DrawStep::Kind::Graphic, camera, const_cast<Graphic*>(&shape), nullptr});
    drawingMaskShape_ = false;
  });
  SDL_RenderReadPixels(renderer_, &box, SDL_PIXELFORMAT_RGBA32, cut.data(), box.w * 4);
  SDL_SetRenderTarget(renderer_, nullptr);

  // Each pixel keeps its colour and takes the mask's opacity too. A layer cleared to
  // transparent holds colours multiplied by their own alpha: they are divided back first.
  for (std::size_t p = 0; p < shown.size(); p += 4) {
    const unsigned a = shown[p + 3];
    if (a != 0 && a != 255)
      for (int k = 0; k < 3; ++k)
        shown[p + k] = static_cast<std::uint8_t>(std::min(255u, shown[p + k] * 255u / a));
    shown[p + 3] = static_cast<std::uint8_t>(a * cut[p + 3] / 255u);
  }
  SDL_Texture* masked =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, box.w, box.h);
  if (masked == nullptr) return;
  SDL_UpdateTexture(masked, nullptr, shown.data(), box.w * 4);
  SDL_SetTextureBlendMode(masked, SDL_BLENDMODE_BLEND);
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_RenderCopy(renderer_, masked, nullptr, &box);
  SDL_DestroyTexture(masked);
}

PngImage ScreenRenderer::ReadPixels() const {
  PngImage image;
  image.width = width_;
  image.height = height_;
  const std::size_t stride = static_cast<std::size_t>(width_) * 4;
  // A window shows the picture scaled to the desktop; pictures come from off-screen renderers.
  if (surface_ == nullptr) throw std::runtime_error("screen: a window's renderer keeps no picture to read");
  image.rgba.resize(stride * static_cast<std::size_t>(height_));
  SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, image.rgba.data(), static_cast<int>(stride));
  // SDL gives the top row first, a picture keeps its bottom row first: turned over in place,
  // so the screen's pixels are held once, not twice.
  std::vector<std::uint8_t> row(stride);
  for (int top = 0, bottom = height_ - 1; top < bottom; ++top, --bottom) {
    std::uint8_t* a = image.rgba.data() + static_cast<std::size_t>(top) * stride;
    std::uint8_t* b = image.rgba.data() + static_cast<std::size_t>(bottom) * stride;
    std::copy_n(a, stride, row.data());
    std::copy_n(b, stride, a);
    std::copy_n(row.data(), stride, b);
  }
  return image;
}

void ScreenRenderer::SavePng(const std::string& path) const {
  if (surface_ == nullptr) throw std::runtime_error("screen: a window's renderer keeps no picture to read");
  // Encoded from the off-screen surface's own rows (RGBA, made by Offscreen) once what was
  // drawn has reached them: the screen's pixels are not copied at all.
  SDL_RenderFlush(renderer_);
  std::vector<const std::uint8_t*> rows(static_cast<std::size_t>(height_));
  for (int y = 0; y < height_; ++y)
    rows[static_cast<std::size_t>(y)] = static_cast<const std::uint8_t*>(surface_->pixels) +
                                         static_cast<std::size_t>(y) * static_cast<std::size_t>(surface_->pitch);
  FileIO::WriteAtomic(path, PngCodec::EncodeRows(width_, rows));
}

}  // namespace quarle::engine
