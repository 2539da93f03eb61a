#include "engine/ui/image_fills.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "engine/ui/image.h"

namespace quarle::engine {
namespace {

// Repeats `uv` over `cell` in tiles of tileW x tileH (0: no repeat along that axis); the last
// tile of a row or column shows the matching part of the texture.
void TileCell(VertexHelper& vh, Rect cell, Rect uv, float tileW, float tileH, Color32 c) {
  if (cell.width <= 0 || cell.height <= 0) return;
  if (tileW <= 0) tileW = cell.width;
  if (tileH <= 0) tileH = cell.height;
  // Too many tiles: draw fewer, larger ones.
  const double count = std::ceil(cell.width / tileW) * std::ceil(cell.height / tileH);
  if (count > kMaxTiles) {
    const float grow = static_cast<float>(std::sqrt(count / kMaxTiles)) * 1.01f;
    tileW *= grow;
    tileH *= grow;
  }
  for (float y = cell.yMin(); y < cell.yMax() - 1e-4f; y += tileH) {
    const float h = std::min(tileH, cell.yMax() - y);
    for (float x = cell.xMin(); x < cell.xMax() - 1e-4f; x += tileW) {
      const float w = std::min(tileW, cell.xMax() - x);
      vh.AddRectQuad({x, y, w, h}, {uv.x, uv.y, uv.width * w / tileW, uv.height * h / tileH}, c);
    }
  }
}

// The nine cells of a sprite with a border over a rectangle: the borders keep their size (in
// units: sprite pixels over the sprite's pixels per unit relative to the canvas's); borders
// wider than the rectangle shrink in proportion, so opposite edges meet instead of crossing.
struct SliceGrid {
  float xs[4], ys[4], us[4], vs[4];
  SliceGrid(Rect pos, Rect uv, const Sprite& sprite, float unitsPerPixel) {
    const SpriteBorder& b = sprite.border;
    float left = b.left * unitsPerPixel, right = b.right * unitsPerPixel;
    float bottom = b.bottom * unitsPerPixel, top = b.top * unitsPerPixel;
    if (left + right > pos.width && left + right > 0) {
      const float k = pos.width / (left + right);
      left *= k, right *= k;
    }
    if (bottom + top > pos.height && bottom + top > 0) {
      const float k = pos.height / (bottom + top);
      bottom *= k, top *= k;
    }
    const float tw = static_cast<float>(sprite.texture->width),
                th = static_cast<float>(sprite.texture->height);
    const float x[4] = {pos.xMin(), pos.xMin() + left, pos.xMax() - right, pos.xMax()};
    const float y[4] = {pos.yMin(), pos.yMin() + bottom, pos.yMax() - top, pos.yMax()};
    const float u[4] = {uv.xMin(), uv.xMin() + b.left / tw, uv.xMax() - b.right / tw, uv.xMax()};
    const float v[4] = {uv.yMin(), uv.yMin() + b.bottom / th, uv.yMax() - b.top / th, uv.yMax()};
    std::copy_n(x, 4, xs), std::copy_n(y, 4, ys), std::copy_n(u, 4, us), std::copy_n(v, 4, vs);
  }
  Rect Cell(int x, int y) const { return {xs[x], ys[y], xs[x + 1] - xs[x], ys[y + 1] - ys[y]}; }
  Rect CellUv(int x, int y) const { return {us[x], vs[y], us[x + 1] - us[x], vs[y + 1] - vs[y]}; }
};

// Where a ray from `from` along angle `a` leaves `r` (`from` lies inside or on it).
Vector2 Exit(Rect r, Vector2 from, float a) {
  const float dx = std::cos(a), dy = std::sin(a);
  float t = std::numeric_limits<float>::max();
  if (dx > 1e-6f) t = std::min(t, (r.xMax() - from.x) / dx);
  if (dx < -1e-6f) t = std::min(t, (r.xMin() - from.x) / dx);
  if (dy > 1e-6f) t = std::min(t, (r.yMax() - from.y) / dy);
  if (dy < -1e-6f) t = std::min(t, (r.yMin() - from.y) / dy);
  // On the rectangle's edge exactly: rounding must not put a corner a hair outside it.
  return {std::clamp(from.x + dx * t, r.xMin(), r.xMax()), std::clamp(from.y + dy * t, r.yMin(), r.yMax())};
}

}  // namespace

void AddSlicedQuads(VertexHelper& vh, Rect pos, Rect uv, const Sprite& sprite, float unitsPerPixel,
                    bool fillCenter, Color32 c) {
  const SliceGrid g(pos, uv, sprite, unitsPerPixel);
  for (int x = 0; x < 3; ++x)
    for (int y = 0; y < 3; ++y) {
      if (x == 1 && y == 1 && !fillCenter) continue;
      if (g.xs[x + 1] <= g.xs[x] || g.ys[y + 1] <= g.ys[y]) continue;
      vh.AddRectQuad(g.Cell(x, y), g.CellUv(x, y), c);
    }
}

void AddTiledQuads(VertexHelper& vh, Rect pos, Rect uv, const Sprite& sprite, float unitsPerPixel,
                   bool fillCenter, Color32 c) {
  const SliceGrid g(pos, uv, sprite, unitsPerPixel);
  const SpriteBorder& b = sprite.border;
  // The middle of the sprite at its own size: the tile of the middle column and row.
  const float middleW = (sprite.rect.width - b.left - b.right) * unitsPerPixel;
  const float middleH = (sprite.rect.height - b.bottom - b.top) * unitsPerPixel;
  for (int x = 0; x < 3; ++x)
    for (int y = 0; y < 3; ++y) {
      if (x == 1 && y == 1 && !fillCenter) continue;
      TileCell(vh, g.Cell(x, y), g.CellUv(x, y), x == 1 ? middleW : 0, y == 1 ? middleH : 0, c);
    }
}

void AddRadialFill(VertexHelper& vh, Rect pos, Rect uv, FillMethod method, int origin, float amount,
                   bool clockwise, Color32 c) {
  if (amount <= 0 || pos.width <= 0 || pos.height <= 0) return;
  constexpr float pi = std::numbers::pi_v<float>;
  origin = std::clamp(origin, 0, 3);
  const Vector2 corners[4] = {
      {pos.xMin(), pos.yMin()}, {pos.xMin(), pos.yMax()}, {pos.xMax(), pos.yMax()}, {pos.xMax(), pos.yMin()}};
  // Per method and origin: the centre, the angle a clockwise sweep starts from, and the sweep.
  Vector2 centre{pos.x + pos.width / 2, pos.y + pos.height / 2};
  float clockwiseStart = 0, sweep = 2 * pi;
  if (method == FillMethod::Radial360) {
    const float starts[4] = {-pi / 2, 0, pi / 2, pi};  // Bottom, Right, Top, Left
    clockwiseStart = starts[origin];
  } else if (method == FillMethod::Radial180) {
    // Bottom, Left, Top, Right: the middle of that edge, sweeping over the far side.
    const Vector2 middles[4] = {
        {centre.x, pos.yMin()}, {pos.xMin(), centre.y}, {centre.x, pos.yMax()}, {pos.xMax(), centre.y}};
    const float starts[4] = {pi, pi / 2, 0, -pi / 2};
    centre = middles[origin];
    clockwiseStart = starts[origin];
    sweep = pi;
  } else {
    // BottomLeft, TopLeft, TopRight, BottomRight: that corner.
    const float starts[4] = {pi / 2, 0, -pi / 2, pi};
    centre = corners[origin];
    clockwiseStart = starts[origin];
    sweep = pi / 2;
  }
  // A counter-clockwise fill starts where a clockwise one ends and runs back.
  const float dir = clockwise ? -1.0f : 1.0f;
  const float from = clockwise ? clockwiseStart : clockwiseStart - sweep;
  const float to = sweep * amount;

  // The sector's outline: where the first ray leaves the rectangle, the corners inside the
  // sector in sweep order, where the last ray leaves it.
  std::vector<std::pair<float, Vector2>> outline = {{0.0f, Exit(pos, centre, from)}};
  for (const Vector2& k : corners) {
    if (std::fabs(k.x - centre.x) < 1e-4f && std::fabs(k.y - centre.y) < 1e-4f) continue;
    float along = std::fmod((std::atan2(k.y - centre.y, k.x - centre.x) - from) * dir, 2 * pi);
    if (along < 0) along += 2 * pi;
    if (along > 1e-5f && along < to - 1e-5f) outline.push_back({along, k});
  }
  std::sort(outline.begin() + 1, outline.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  outline.push_back({to, Exit(pos, centre, from + dir * to)});

  // A fan around the centre; texture coordinates follow the position.
  const auto vertex = [&](Vector2 p) {
    const float fx = (p.x - pos.x) / pos.width, fy = (p.y - pos.y) / pos.height;
    vh.AddVert({p.x, p.y, 0}, c, {uv.x + fx * uv.width, uv.y + fy * uv.height, 0, 0});
  };
  const int first = vh.currentVertCount();
  vertex(centre);
  for (const auto& point : outline) vertex(point.second);
  for (int i = 1; i < static_cast<int>(outline.size()); ++i) vh.AddTriangle(first, first + i, first + i + 1);
}

}  // namespace quarle::engine
