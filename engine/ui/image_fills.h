#pragma once
// The meshes of an Image that is sliced, tiled or radially filled.
//
// Tiled: the sprite repeats at its own size (sprite pixels in canvas units) from the
// rectangle's bottom-left corner, the last row and column cut to fit. A sprite with a border
// keeps its corners, repeats its edges along their length and its middle both ways, as a
// sliced image stretches them. A rectangle that would take more than kMaxTiles tiles draws
// larger tiles instead, so a tiny sprite over a huge rectangle stays a small mesh.
//
// Radial: the visible part is the sector that fillAmount sweeps around a centre: the
// rectangle's centre (Radial360, starting from origin Bottom, Right, Top or Left), the middle
// of an edge (Radial180, origin Bottom, Left, Top, Right) or a corner (Radial90, origin
// BottomLeft, TopLeft, TopRight, BottomRight), clockwise or not. Clockwise from Bottom is
// bottom, left, top, right, as on a clock.

#include "engine/core/assets.h"
#include "engine/core/math.h"
#include "engine/ui/vertex_helper.h"

namespace quarle::engine {

enum class FillMethod;

inline constexpr int kMaxTiles = 4096;

// Sliced: the borders keep their size and the middle stretches (see SliceGrid).
void AddSlicedQuads(VertexHelper& vh, Rect pos, Rect uv, const Sprite& sprite, float unitsPerPixel,
                    bool fillCenter, Color32 c);
void AddTiledQuads(VertexHelper& vh, Rect pos, Rect uv, const Sprite& sprite, float unitsPerPixel,
                   bool fillCenter, Color32 c);

// `method` is one of the radial methods; `amount` 0..1.
void AddRadialFill(VertexHelper& vh, Rect pos, Rect uv, FillMethod method, int origin, float amount,
                   bool clockwise, Color32 c);

}  // namespace quarle::engine
