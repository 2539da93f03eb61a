#pragma once
// Draws one mesh, already in SDL's screen coordinates, with SDL2's renderer. Two triangles
// that make an axis-aligned rectangle with one colour and a straight texture mapping (the
// quads of images, slices and glyphs) are drawn as one texture copy, which samples texels
// exactly; everything else (rotated quads, gradients, split glyphs) goes to
// SDL_RenderGeometry in mesh order. SDL's software triangle filler maps texture
// coordinates 0..1 onto texels 0..size-1, so TextureCache gives every texture one repeated
// column and row beyond its edge: with the mesh's own coordinates, the filler then samples
// the texel they name.
//
//   MeshDrawer draw(renderer);
//   draw(texture, {texture->width, texture->height}, vertices, indices);

#include <SDL2/SDL.h>

#include <vector>

namespace quarle::engine {

class MeshDrawer {
 public:
  explicit MeshDrawer(SDL_Renderer* renderer) : renderer_(renderer) {}

  struct TexelSize {
    int width = 0, height = 0;  // of the texture as the mesh knows it, without the repeated edge
  };
  // `texture` may be nullptr: the mesh is drawn in its vertex colours.
  void operator()(SDL_Texture* texture, TexelSize size, const std::vector<SDL_Vertex>& vertices,
                  const std::vector<int>& indices);

 private:
  // Draws triangles `a` and `b` as one copy when they make such a rectangle.
  bool DrawAsRectangle(SDL_Texture* texture, TexelSize size, const SDL_Vertex* a, const SDL_Vertex* b);
  // A rectangle far larger than the screen: only its part on the screen, queued as triangles.
  // False when the rectangle is small enough to copy whole.
  bool DrawVisiblePart(SDL_Color c, SDL_FRect dst, SDL_FPoint tl, SDL_FPoint tr, SDL_FPoint bl);
  void Flush(SDL_Texture* texture);

  SDL_Renderer* renderer_;
  std::vector<SDL_Vertex> batch_;
};

}  // namespace quarle::engine
