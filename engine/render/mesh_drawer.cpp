#include "engine/render/mesh_drawer.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace quarle::engine {
namespace {

// Positions within this distance (screen pixels) are the same corner.
constexpr float kCornerTolerance = 0.01f;
constexpr float kUvTolerance = 1e-6f;
// A texture copy may cover up to this many screens' worth of pixels.
constexpr double kMaxCopyScreens = 4;

bool Near(float a, float b, float tolerance) { return std::fabs(a - b) <= tolerance; }

bool SameColour(SDL_Color a, SDL_Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

}  // namespace

void MeshDrawer::operator()(SDL_Texture* texture, TexelSize size, const std::vector<SDL_Vertex>& vertices,
                            const std::vector<int>& indices) {
  // Here `t` is a position in `indices`, not a triangle number, so callers pass t * 3.
  const auto valid = [&](std::size_t t) {
    for (std::size_t k = 0; k < 3; ++k)
      if (indices[t + k] < 0 || static_cast<std::size_t>(indices[t + k]) >= vertices.size()) return false;
    return true;
  };
  // The division drops an incomplete last triangle: 8 indices give 2 triangles.
  const std::size_t triangles = indices.size() / 3;
  for (std::size_t t = 0; t < triangles;) {
    if (!valid(t * 3)) {  // a mesh effect's stray index draws nothing
      ++t;
      continue;
    }
    std::array<SDL_Vertex, 6> pair;
    for (std::size_t k = 0; k < 3; ++k) pair[k] = vertices[static_cast<std::size_t>(indices[t * 3 + k])];
    // When the pair is refused, only the first triangle is batched and the second is tried again
    // with its own successor. With A, B, C where B and C form a rectangle, A is batched and B with
    // C becomes a copy.
    if (t + 1 < triangles && valid(t * 3 + 3)) {
      for (std::size_t k = 0; k < 3; ++k)
        pair[3 + k] = vertices[static_cast<std::size_t>(indices[t * 3 + 3 + k])];
      if (DrawAsRectangle(texture, size, pair.data(), pair.data() + 3)) {
        t += 2;
        continue;
      }
    }
    batch_.insert(batch_.end(), pair.begin(), pair.begin() + 3);
    ++t;
  }
  Flush(texture);
}

bool MeshDrawer::DrawAsRectangle(SDL_Texture* texture, TexelSize size, const SDL_Vertex* a,
                                 const SDL_Vertex* b) {
  const SDL_Vertex* v[6] = {a, a + 1, a + 2, b, b + 1, b + 2};
  float x0 = v[0]->position.x, x1 = x0, y0 = v[0]->position.y, y1 = y0;
  for (const SDL_Vertex* p : v) {
    x0 = std::min(x0, p->position.x), x1 = std::max(x1, p->position.x);
    y0 = std::min(y0, p->position.y), y1 = std::max(y1, p->position.y);
    if (!SameColour(p->color, v[0]->color)) return false;
  }
  if (x1 - x0 <= kCornerTolerance || y1 - y0 <= kCornerTolerance) return false;

  // Corner 0..3 = (left|right) + 2 * (top|bottom); each takes one texture coordinate.
  std::array<const SDL_Vertex*, 4> corner{};
  int used[2] = {0, 0};  // the corners each triangle touches, as bits
  for (int i = 0; i < 6; ++i) {
    const SDL_FPoint p = v[i]->position;
    const bool left = Near(p.x, x0, kCornerTolerance), right = Near(p.x, x1, kCornerTolerance);
    const bool top = Near(p.y, y0, kCornerTolerance), bottom = Near(p.y, y1, kCornerTolerance);
    if (left == right || top == bottom) return false;
    const int c = (right ? 1 : 0) + (bottom ? 2 : 0);
    if (corner[c] == nullptr) corner[c] = v[i];
    if (!Near(corner[c]->tex_coord.x, v[i]->tex_coord.x, kUvTolerance) ||
        !Near(corner[c]->tex_coord.y, v[i]->tex_coord.y, kUvTolerance))
      return false;
    used[i / 3] |= 1 << c;
  }
  // Each triangle spans three corners, and the two leave out opposite ones: together they
  // cover the rectangle once.
  const auto three = [](int bits) {
    return bits == 0b0111 || bits == 0b1011 || bits == 0b1101 || bits == 0b1110;
  };
  if (!three(used[0]) || !three(used[1])) return false;
  // Corners 0 and 3 (top-left, bottom-right) are opposite, and so are 1 and 2.
  const int missing0 = 0b1111 & ~used[0], missing1 = 0b1111 & ~used[1];
  if ((missing0 | missing1) != 0b1001 && (missing0 | missing1) != 0b0110) return false;
  // A straight mapping: u follows x alone and v follows y alone.
  const SDL_FPoint tl = corner[0]->tex_coord, tr = corner[1]->tex_coord;
  const SDL_FPoint bl = corner[2]->tex_coord, br = corner[3]->tex_coord;
  if (!Near(tl.x, bl.x, kUvTolerance) || !Near(tr.x, br.x, kUvTolerance) || !Near(tl.y, tr.y, kUvTolerance) ||
      !Near(bl.y, br.y, kUvTolerance))
    return false;

  const SDL_Color c = v[0]->color;
  if (texture != nullptr && DrawVisiblePart(c, {x0, y0, x1 - x0, y1 - y0}, tl, tr, bl)) return true;
  Flush(texture);
  const SDL_FRect dst{x0, y0, x1 - x0, y1 - y0};
  if (texture == nullptr) {
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderFillRectF(renderer_, &dst);
    return true;
  }
  const auto texel = [](float t, int n) { return static_cast<int>(std::lround(t * static_cast<float>(n))); };
  const int sx0 = texel(std::min(tl.x, tr.x), size.width), sx1 = texel(std::max(tl.x, tr.x), size.width);
  const int sy0 = texel(std::min(tl.y, bl.y), size.height), sy1 = texel(std::max(tl.y, bl.y), size.height);
  if (sx1 <= sx0 || sy1 <= sy0) return true;  // no texel to show
  const SDL_Rect src{sx0, sy0, sx1 - sx0, sy1 - sy0};
  int flip = SDL_FLIP_NONE;
  if (tl.x > tr.x) flip |= SDL_FLIP_HORIZONTAL;
  if (tl.y > bl.y) flip |= SDL_FLIP_VERTICAL;
  SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(texture, c.a);
  SDL_RenderCopyExF(renderer_, texture, &src, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
  return true;
}

bool MeshDrawer::DrawVisiblePart(SDL_Color c, SDL_FRect dst, SDL_FPoint tl, SDL_FPoint tr, SDL_FPoint bl) {
  // SDL's software copy scales through a surface of the destination's size, and its triangle
  // filler gives up on coordinates far off the screen: a rectangle much larger than the screen
  // is cut to the screen first and drawn as triangles, texture coordinates cut to match.
  SDL_Rect view;
  SDL_RenderGetViewport(renderer_, &view);
  const float w = static_cast<float>(std::max(view.w, 1)), h = static_cast<float>(std::max(view.h, 1));
  if (static_cast<double>(dst.w) * dst.h <= kMaxCopyScreens * w * h) return false;
  const float x0 = std::clamp(dst.x, 0.0f, w), x1 = std::clamp(dst.x + dst.w, 0.0f, w);
  const float y0 = std::clamp(dst.y, 0.0f, h), y1 = std::clamp(dst.y + dst.h, 0.0f, h);
  if (x1 <= x0 || y1 <= y0) return true;  // nothing of it on the screen
  const auto uv = [&](float x, float y) {
    const float fx = (x - dst.x) / dst.w, fy = (y - dst.y) / dst.h;
    return SDL_FPoint{tl.x + fx * (tr.x - tl.x), tl.y + fy * (bl.y - tl.y)};
  };
  // Four triangles around the centre: SDL turns two triangles that make a rectangle back into
  // a scaled copy, which would round the cut texture coordinates to whole texels.
  const float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
  const SDL_Vertex corners[5] = {{{x0, y0}, c, uv(x0, y0)},
                                 {{x1, y0}, c, uv(x1, y0)},
                                 {{x1, y1}, c, uv(x1, y1)},
                                 {{x0, y1}, c, uv(x0, y1)},
                                 {{cx, cy}, c, uv(cx, cy)}};
  for (int i : {0, 1, 4, 1, 2, 4, 2, 3, 4, 3, 0, 4}) batch_.push_back(corners[i]);
  return true;
}

void MeshDrawer::Flush(SDL_Texture* texture) {
  if (batch_.empty()) return;
  if (texture != nullptr) {
    // Vertex colours modulate the texture; a copy before may have left its own.
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
  }
  // Without an index list SDL takes the vertices in threes, which holds because batch_ grows by
  // whole triangles.
  SDL_RenderGeometry(renderer_, texture, batch_.data(), static_cast<int>(batch_.size()), nullptr, 0);
  batch_.clear();
}

}  // namespace quarle::engine
